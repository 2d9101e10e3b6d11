#pragma once

#include "Cluster.h"
#include "FormatSettings.h"
#include "KernelTypes.h"
#include "Parameter.h"
#include "Rates.h"
#include "RecordStore.h"
#include "StringTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IniFile;
class QObject;
class TDataSet;
class TKernelUserLink;
class TQueryReading;
class Workbook;

// The analysis model of one opened source.
class TFinance {
public:
    // From this many cells on, a model gives the heap's free memory back when it goes.
    static constexpr std::size_t LargeModelCells = std::size_t(1) << 20;

    TFinance();
    ~TFinance();
    TFinance(const TFinance&) = delete;
    TFinance& operator=(const TFinance&) = delete;

    // Lifecycle and simple queries.
    void Clear(bool AClearInitialData);
    QString FileName() const { return FFileName; }
    bool IsMoneyUsed() const { return FParameterMoney != nullptr; }
    bool IsTimeUsed() const { return FParameterTime != nullptr; }
    // A new row record owned by the kernel, appended to All's records and to Timons; it
    // belongs to the one filter All (Filter 1).
    TTimon* NewRecord();

    // Loaders; AForm only serves the busy cursor.
    bool LoadFromArray(QObject* AForm, bool AShowSettings);
    bool LoadFromFile(const QString& AFileName, QObject* AForm);
    bool LoadFromDataSet(TDataSet& ADataSet, QObject* AForm, bool AShowSettings);
    // LoadFromDataSet with the records of a query read on a thread of its own (which must have
    // ended); the query's error passes through.
    bool LoadFromQuery(TQueryReading& AQuery, QObject* AForm, bool AShowSettings);
    bool LoadFromIniFile(IniFile& AInifile, const QString& AIniFileName, QObject* AForm);

    // Project file.
    void ReadFromIni(const IniFile& AInifile);
    bool SaveToIniFile(IniFile& AInifile) const;

    // Workbook range search on the active sheet of XLApp.
    void SearchHeaderAndData();
    // Makes ASheet the active sheet of XLApp and searches it for a range of its own.
    void SearchSheet(int ASheet);
    // Whether the last search found a table. When it found none, it proposes the first row as
    // the header and the rows below it as data, never a range whose data ends above its start.
    bool TableFound() const { return FTableFound; }

    // Periods, filters and search.
    void RecalculatePeriods();
    void AddFilter(TCluster* AFilter);
    void DeleteFiltersFrom(int AFilterIndex);
    TCluster* SetSearchCluster(const QString& ASearch, TParameter* AParameter);
    // Forgets every filter above All and any search result without touching a row record:
    // for a reload, whose records replace the ones the filters counted.
    void ResetFilters();
    // A stamp for TTimon::Mark that no record carries yet.
    std::uint32_t NewRecordMark();

    static int IndexOfParameterName(const std::vector<TParameter*>& AList, const QString& AName);

    // Properties.
    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    std::vector<TParameter*>& Parameters() { return FParameters; }
    const std::vector<TParameter*>& Parameters() const { return FParameters; }
    TCluster* All() const { return FAll.get(); }
    const std::vector<TCluster*>& Filters() const { return FFilters; }
    std::vector<TParameter*>& ParametersTimePossible() { return FParametersTimePossible; }
    const std::vector<TParameter*>& ParametersTimePossible() const { return FParametersTimePossible; }
    std::vector<TParameter*>& ParametersBasePossible() { return FParametersMoneyPossible; }
    const std::vector<TParameter*>& ParametersBasePossible() const { return FParametersMoneyPossible; }
    TParameter* ParameterTime() const { return FParameterTime; }
    void SetParameterTime(TParameter* AValue) { FParameterTime = AValue; }
    TParameter* ParameterMoney() const { return FParameterMoney; }
    void SetParameterMoney(TParameter* AValue) { FParameterMoney = AValue; }
    const std::vector<std::unique_ptr<TParameter>>& ParametersInitial() const { return FParametersInitial; }
    TRatesGrid& RatesGrid() { return *FRatesGrid; }
    const TRatesGrid& RatesGrid() const { return *FRatesGrid; }
    TPeriodTimes* BasePeriod() const { return FBasePeriod; }
    TPeriodTimes* CurPeriod() const { return FCurPeriod; }
    TCluster* SearchCluster() const { return FSearchCluster.get(); }
    const std::vector<TTimon*>& Timons() const { return FTimons; }
    // The row of InitialData that added each entry of Timons (a continued record is listed
    // once for each of its rows).
    const std::vector<int>& TimonRows() const { return FTimonRows; }
    const std::vector<int>& InitialDataFiltered() const { return FInitialDataFiltered; }
    int MoneyIndex() const { return FMoneyIndex; }
    void SetMoneyIndex(int AValue) { FMoneyIndex = AValue; }
    const THeaderData& HeaderData() const { return FHeaderData; }
    void SetHeaderData(const THeaderData& AValue) { FHeaderData = AValue; }
    const IniFile* GetIniFile() const { return FIniFile; }
    void SetIniFile(const IniFile* AValue) { FIniFile = AValue; }

    TDate CurPeriodFrom() const { return FCurPeriodFrom; }
    TDate CurPeriodTo() const { return FCurPeriodTo; }
    TDate BasePeriodFrom() const { return FBasePeriodFrom; }
    TDate BasePeriodTo() const { return FBasePeriodTo; }
    void SetCurPeriodFrom(TDate AValue) { FCurPeriodFrom = AValue; }
    void SetCurPeriodTo(TDate AValue) { FCurPeriodTo = AValue; }
    void SetBasePeriodFrom(TDate AValue) { FBasePeriodFrom = AValue; }
    void SetBasePeriodTo(TDate AValue) { FBasePeriodTo = AValue; }

    // The regional settings every conversion and text of this kernel uses.
    const FormatSettings& Format() const { return FFormat; }
    void SetFormat(const FormatSettings& AFormat) { FFormat = AFormat; }
    // What the kernel shows the user.
    TKernelUserLink& UserLink() const;
    void SetUserLink(TKernelUserLink* ALink) { FUserLink = ALink; }

    TOnShowSettingsEvent OnShowSettings;
    TOnShowSettingsEvent OnExcel;

    // The loaded source: row 0 the headers, rows 1 onward the data rows.
    TStringTable InitialData;
    // The open workbook while a workbook source is read.
    std::unique_ptr<Workbook> XLApp;

private:
    // The steps of LoadFromArray.
    friend class TTableLoad;

    bool LoadFromTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote);
    bool LoadFromExcelFile(const QString& AFileName, QObject* AForm);
    // The table of a data set or query filled by AReadTable, then LoadFromArray.
    template <typename TReadTable>
    bool LoadFromRecords(const TReadTable& AReadTable, QObject* AForm, bool AShowSettings);
    bool IsExcelDialogRequired() const;
    bool ReadExcelHeader();
    bool ReadExcelData();
    template <typename TRowTextsMaker, typename TRowFiller>
    int ReadExcelRowsAtOnce(int AFirstSheetRow, int ALastSheetRow, int ANextRow, const TRowTextsMaker& ARowTexts,
                            const TRowFiller& AFillRow);
    bool ReadSettingsFromIni();
    void CreateTimeClusters();
    void PlaceRecordsInTimeOrder();
    bool RecordsStandInTimeOrder();
    void GroupNumericParameters();
    TCluster* SearchColumn(TParameter* AParameter, const QString& ASearch);
    void RecalculateRecordPeriods();
    void RebuildInitialDataFiltered();
    void SortClustersByTime();

    int FCols = 0;
    int FRows = 0;
    std::vector<TParameter*> FParameters;
    TDate FCurPeriodFrom = 0;
    std::vector<int> FColIndexes;
    TDate FBasePeriodTo = 0;
    TDate FCurPeriodTo = 0;
    TDate FBasePeriodFrom = 0;
    std::unique_ptr<TCluster> FAll;
    int FExcelCols = 0;
    std::vector<TCluster*> FFilters;
    QString FFileName;
    bool FHideFileCanBeOpenedMsg = false;
    const IniFile* FIniFile = nullptr;
    std::vector<TParameter*> FParametersTimePossible;
    std::vector<TParameter*> FParametersMoneyPossible;
    TParameter* FParameterTime = nullptr;
    TParameter* FParameterMoney = nullptr;
    std::vector<std::unique_ptr<TParameter>> FParametersInitial;
    std::unique_ptr<TRatesGrid> FRatesGrid;
    TPeriodTimes* FBasePeriod = nullptr;
    TPeriodTimes* FCurPeriod = nullptr;
    std::unique_ptr<TCluster> FSearchCluster;
    std::vector<TTimon*> FTimons;
    std::vector<int> FTimonRows;
    std::vector<int> FInitialDataFiltered;
    int FMoneyIndex = -1;
    THeaderData FHeaderData;
    int FDataBottomAuto = -1;
    bool FTableFound = false;

    // Storage of the row records that All owns (stable addresses).
    TRecordStore FRecords;
    FormatSettings FFormat;
    TKernelUserLink* FUserLink = nullptr;
    // For each filter above All, the records its AddFilter counted, each once: removing the
    // filter takes back exactly these, even when the cluster's rows have changed since.
    std::vector<std::vector<TTimon*>> FFilterRows;
    std::uint32_t FRecordMark = 0;
};
