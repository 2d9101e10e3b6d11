#include "Finance.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "ParallelRun.h"
#include "RecordOrder.h"
#include "TableLoad.h"

#include "Conversions.h"

#include <QHash>

#include <algorithm>
#include <new>

namespace {

// A date, with or without a time of day.
bool IsDate(QStringView AText, const FormatSettings& AFormat)
{
    TDateTime date;
    return TryStrToDateTime(AText, AFormat, date);
}

// A month text such as "03.2024" stands for the first day of its month.
bool IsMonthText(QStringView AText, const FormatSettings& AFormat)
{
    if (AText.size() != 7 || AText[2] != u'.')
        return false;
    char16_t firstOfMonth[10] = {u'0', u'1', u'.'};
    std::copy(AText.utf16(), AText.utf16() + 7, firstOfMonth + 3);
    return IsDate(QStringView(firstOfMonth, 10), AFormat);
}

}  // namespace

bool TFinance::LoadFromArray(QObject* AForm, bool AShowSettings)
{
    return TTableLoad(*this).Run(AForm, AShowSettings);
}

TTableLoad::TTableLoad(TFinance& AFin)
    : FFin(AFin), FTable(AFin.InitialData), FNoValueId(TTextId(FTable.PoolSize()))
{
    for (int id = 1; id < FTable.PoolSize(); ++id) {
        if (FTable.Text(TTextId(id)) == NoValueCell) {
            FNoValueId = TTextId(id);
            break;
        }
    }
}

bool TTableLoad::Run(QObject* AForm, bool AShowSettings)
{
    // Filters and a search refer to clusters and records of the previous build, which the
    // clearing discards: they go first, so nothing touches those again.
    FFin.ResetFilters();
    FFin.Clear(false);
    bool built = false;
    try {
        built = Build(AForm, AShowSettings);
    } catch (const std::bad_alloc&) {
        // What the build had taken is freed by now: the kernel is left as after a cancel.
        Discard();
        FFin.UserLink().ShowFileCannotBeOpened(NotEnoughMemoryReason());
        return false;
    } catch (...) {
        Discard();
        throw;
    }
    if (!built)
        Discard();
    return built;
}

bool TTableLoad::Build(QObject* AForm, bool AShowSettings)
{
    FFin.FRows = FTable.RowCount();
    if (FFin.FRows < 2)
        return false;
    FFin.FCols = FTable.CellCount(0);

    if (FFin.FParametersInitial.empty()) {
        CleanHeader();
        CreateParameters();
    }
    if (AShowSettings)
        ProbeColumnTypes();
    const int moneyIndex = FFin.FMoneyIndex;
    if (moneyIndex >= 0 && moneyIndex < int(FFin.FParametersInitial.size()))
        FFin.FParameterMoney = FFin.FParametersInitial[moneyIndex].get();
    FFin.RatesGrid().InitializeRates();
    if (!ReadSettings(AShowSettings))
        return false;
    if (FFin.FParameters.empty())
        return false;
    LeadWithTimeColumn();

    TBusyCursor busy(FFin.UserLink(), AForm);
    if (FFin.FParameterTime)
        FFin.FParameterTime->ParameterType = ptDate;
    if (!ReadRecords())
        return false;
    // Without a record there is no last date and nothing to show.
    if (FFin.FAll->Timons.empty())
        return false;
    CollectColumns();
    FinishModel();
    return true;
}

void TTableLoad::CleanHeader()
{
    QStringList& header = FFin.InitialData.Header();
    QHash<QString, int> seen;
    for (QString& name : header) {
        name.replace(QChar(u'\r'), QChar(u' ')).replace(QChar(u'\n'), QChar(u' '));
        int& count = seen[name.toCaseFolded()];
        ++count;
        if (count > 1)
            name += QStringLiteral(" <%1>").arg(count);
    }
}

void TTableLoad::CreateParameters()
{
    const QStringList& header = FTable.Header();
    for (int k = 0; k < header.size(); ++k) {
        auto parameter = std::make_unique<TParameter>(&FFin);
        parameter->Name = header[k];
        parameter->IndexInDataSet = k;
        FFin.FParametersInitial.push_back(std::move(parameter));
    }
}

void TTableLoad::ProbeColumnTypes()
{
    const FormatSettings& format = FFin.Format();
    const bool hasSecondRow = FTable.RowCount() >= 3;
    for (const auto& parameter : FFin.FParametersInitial) {
        const int k = parameter->IndexInDataSet;
        const QStringView text = FTable.Cell(1, k);
        double amount;
        if (TryStrToCurr(text, format, amount)) {
            FFin.FParametersMoneyPossible.push_back(parameter.get());
            parameter->IsNumerical = true;
        } else if (IsDate(text, format) && hasSecondRow && IsDate(FTable.Cell(2, k), format)) {
            FFin.FParametersTimePossible.push_back(parameter.get());
            if (!FFin.FParameterTime)
                FFin.FParameterTime = parameter.get();
        } else if (IsMonthText(text, format)) {
            FFin.FParametersTimePossible.push_back(parameter.get());
            if (!FFin.FParameterTime)
                FFin.FParameterTime = parameter.get();
            parameter->IsMonths = true;
        }
    }
}

bool TTableLoad::ReadSettings(bool AShowSettings)
{
    if (AShowSettings && !FFin.ReadSettingsFromIni()) {
        // Nobody to ask means nobody to say go on.
        if (!FFin.OnShowSettings || !FFin.OnShowSettings(&FFin))
            return false;
    }
    return true;
}

// A time column the settings chose but did not list among the used ones still leads: the
// time clusters, periods and rates all count on it.
void TTableLoad::LeadWithTimeColumn()
{
    std::vector<TParameter*>& used = FFin.FParameters;
    TParameter* time = FFin.FParameterTime;
    if (time && std::find(used.begin(), used.end(), time) == used.end())
        used.insert(used.begin(), time);
}

void TTableLoad::FinishModel()
{
    FFin.GroupNumericParameters();
    FFin.SortClustersByTime();
    if (FFin.IsTimeUsed())
        FFin.CreateTimeClusters();
    else
        FFin.FAll->RecalculatePeriods();

    std::vector<TParameter*>& used = FFin.FParameters;
    if (FFin.IsTimeUsed()) {
        const auto time = std::find(used.begin(), used.end(), FFin.FParameterTime);
        std::iter_swap(used.begin(), time);
    }
    FFin.RecalculatePeriods();
    if (!FFin.IsTimeUsed())
        FFin.FAll->Parameter = used.front();
}

void TTableLoad::Discard()
{
    FFin.Clear(false);
    FFin.FRows = 0;
    for (const auto& parameter : FFin.FParametersInitial)
        parameter->LastCluster = nullptr;
    // Recounting the empty model also empties every shown cluster list and the filtered rows.
    FFin.RecalculatePeriods();
}

void TFinance::GroupNumericParameters()
{
    for (TParameter* parameter : FParameters) {
        if (parameter->IsNumerical)
            parameter->GroupNumericValues();
    }
}

void TFinance::SortClustersByTime()
{
    if (!IsTimeUsed())
        return;
    // The loader fills value clusters in time order already: only the numeric columns' values
    // and ranges, filled in row order, need sorting. Each cluster sorts only its own list, so
    // they are sorted at once.
    std::vector<TCluster*> clusters;
    for (TParameter* parameter : FParameters) {
        if (parameter->IsNumerical)
            clusters.insert(clusters.end(), parameter->ClustersInitial.begin(), parameter->ClustersInitial.end());
    }
    ParallelFor(clusters.size(), [&clusters](std::size_t AIndex) {
        if (!IsInTimeOrder(clusters[AIndex]->Timons))
            clusters[AIndex]->SortByTime();
    });
}

int TFinance::IndexOfParameterName(const std::vector<TParameter*>& AList, const QString& AName)
{
    for (std::size_t i = 0; i < AList.size(); ++i) {
        if (AList[i]->Name == AName)
            return int(i);
    }
    return -1;
}
