#pragma once

#include "KernelTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TFinance;
class TLanguageTexts;

// One statistic column with its on/off switch in one place of the views.
class TRate {
public:
    QString Name;
    bool Valid = false;
    TRateType RateType = rtDates;
    TPeriodType PeriodType = ptDefault;
    int Index = 0;
};

// The rates of one place of the views: "FullPivot", "FastPivot", "InfoPanel" or "Report".
class TRatesArray {
public:
    explicit TRatesArray(const QString& AName) : Name(AName) {}

    int Count() const { return int(Rates.size()); }
    void Clear() { Rates.clear(); }

    QString Name;
    std::vector<std::unique_ptr<TRate>> Rates;
};

// The catalogue of statistic columns: four arrays holding the same rates in the same order,
// each with its own switches.
class TRatesGrid {
public:
    TRatesGrid();
    TRatesGrid(const TRatesGrid&) = delete;
    TRatesGrid& operator=(const TRatesGrid&) = delete;

    void Clear();
    // Rebuilds the catalogue for the kernel's time and money columns with the default switches.
    void InitializeRates();
    // The text table's entry that names a statistic.
    static const QString& RateToString(TRateType ARate);
    // The name of the rate of a statistic over a period as ATexts write it: "Sum",
    // "Sum, Base period".
    static QString RateName(TRateType ARateType, TPeriodType APeriodType, const TLanguageTexts& ATexts);
    QString RateNameByIndex(int AIndex) const;
    TRateType RateTypeByIndex(int AIndex) const;
    TPeriodType RatePeriodByIndex(int AIndex) const;

    TFinance* FFin = nullptr;
    TRatesArray FullPivot{QStringLiteral("FullPivot")};
    TRatesArray FastPivot{QStringLiteral("FastPivot")};
    TRatesArray InfoPanel{QStringLiteral("InfoPanel")};
    TRatesArray Report{QStringLiteral("Report")};
    // The four arrays in the order above.
    const std::vector<TRatesArray*>& List() const { return FList; }

private:
    // The rate at AIndex of FullPivot, or null for a position outside it.
    const TRate* FullPivotRate(int AIndex) const;

    std::vector<TRatesArray*> FList;
};
