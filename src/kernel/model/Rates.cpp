/*
 * Builds and queries the catalogue of statistic columns. InitializeRates empties the four arrays,
 * then walks the periods and rate types that the kernel's time and money columns allow. For each
 * one it appends a separate TRate to every array, each with that array's default switch. All four
 * arrays therefore hold the same rates in the same order, so a position in FullPivot names the
 * same rate in the others, and the index lookups read FullPivot alone. Names come from the current
 * language's texts, with a period suffix for the base and current periods.
 */
#include "Rates.h"

#include "Finance.h"
#include "LanguageTexts.h"
#include "pvConstants.h"

#include <array>

TRatesGrid::TRatesGrid() : FList{&FullPivot, &FastPivot, &InfoPanel, &Report} {}

void TRatesGrid::Clear()
{
    for (TRatesArray* array : FList)
        array->Clear();
}

namespace {

// Dates and both trends need the time column; sum, average, share by sum and trend by sum need the
// money column. For example, with time but no money, rtTrendCountComb is offered at ptDefault and
// refused at ptBase.
bool IsRateOffered(TRateType ARateType, TPeriodType APeriodType, bool AIsTimeUsed,
                   bool AIsMoneyUsed)
{
    const bool isTrend = ARateType == rtTrendSumComb || ARateType == rtTrendCountComb;
    if (!AIsTimeUsed && (ARateType == rtDates || isTrend))
        return false;
    if (!AIsMoneyUsed && (ARateType == rtSum || ARateType == rtAverage
                          || ARateType == rtShareSum || ARateType == rtTrendSumComb))
        return false;
    // Trends are offered only under the default period.
    return APeriodType == ptDefault || !isTrend;
}

// The default switch of a rate in the array at AIndex of List.
bool IsRateShownByDefault(TRateType ARateType, TPeriodType APeriodType, int AIndex,
                          bool AIsMoneyUsed)
{
    switch (AIndex) {
    case 0:  // FullPivot: the few statistics of the whole data that fit a pivot cell
        if (APeriodType != ptDefault)
            return false;
        if (AIsMoneyUsed)
            return ARateType == rtSum || ARateType == rtCount || ARateType == rtTrendSumComb;
        return ARateType == rtCount || ARateType == rtTrendCountComb;
    case 1:  // FastPivot
        return ARateType != rtDates;
    // InfoPanel, Report and any later array start with every offered rate switched on.
    default:
        return true;
    }
}

}  // namespace

void TRatesGrid::InitializeRates()
{
    Clear();
    // Without a kernel both flags are false, so only rtCount and rtShareCount under ptDefault are
    // built.
    const bool isTimeUsed = FFin && FFin->IsTimeUsed();
    const bool isMoneyUsed = FFin && FFin->IsMoneyUsed();
    const std::array<TPeriodType, 3> periods{ptDefault, ptBase, ptCurrent};
    const TLanguageTexts texts = TLanguageTexts::Current();
    for (const TPeriodType period : periods) {
        // break rather than continue works because ptDefault comes first and every later period
        // needs the time column.
        if (period != ptDefault && !isTimeUsed)
            break;
        // Visits each enum value from rtDates to rtTrendCountComb by its integer.
        for (int type = rtDates; type <= rtTrendCountComb; ++type) {
            const auto rateType = TRateType(type);
            if (!IsRateOffered(rateType, period, isTimeUsed, isMoneyUsed))
                continue;
            const QString name = RateName(rateType, period, texts);
            // Each array gets its own TRate, so switching a rate in one place leaves the others
            // unchanged; Index records which array holds it.
            for (int index = 0; index < int(FList.size()); ++index) {
                auto rate = std::make_unique<TRate>();
                rate->Name = name;
                rate->Valid = IsRateShownByDefault(rateType, period, index, isMoneyUsed);
                rate->RateType = rateType;
                rate->PeriodType = period;
                rate->Index = index;
                FList[index]->Rates.push_back(std::move(rate));
            }
        }
    }
}

// This text is also the key that ReadFromIni looks up in each language the project may have been
// saved in.
QString TRatesGrid::RateName(TRateType ARateType, TPeriodType APeriodType, const TLanguageTexts& ATexts)
{
    QString name = ATexts.Text(RateToString(ARateType));
    if (APeriodType == ptBase)
        name += QStringLiteral(", ") + ATexts.Text(SBasePeriod);
    else if (APeriodType == ptCurrent)
        name += QStringLiteral(", ") + ATexts.Text(SCurrentPeriod);
    return name;
}

const QString& TRatesGrid::RateToString(TRateType ARate)
{
    switch (ARate) {
    case rtDates:
        return SDates;
    case rtSum:
        return SSum;
    case rtCount:
        return SCount;
    case rtAverage:
        return SAverage;
    case rtShareSum:
        return SShareBySum;
    case rtShareCount:
        return SShareByCount;
    case rtTrendSumComb:
        return STrendBySum;
    case rtTrendCountComb:
        return STrendByCount;
    }
    // A value outside the listed cases gets a static empty string, because a reference to a local
    // would dangle.
    static const QString none;
    return none;
}

const TRate* TRatesGrid::FullPivotRate(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FullPivot.Count())
        return nullptr;
    return FullPivot.Rates[AIndex].get();
}

// Unlike RateName, this joins the text table's entries themselves, untranslated, and puts the
// period in front with a space; a position outside FullPivot gives an empty string.
QString TRatesGrid::RateNameByIndex(int AIndex) const
{
    const TRate* rate = FullPivotRate(AIndex);
    if (!rate)
        return {};
    QString prefix;
    if (rate->PeriodType == ptBase)
        prefix = SBasePeriod + u' ';
    else if (rate->PeriodType == ptCurrent)
        prefix = SCurrentPeriod + u' ';
    return prefix + RateToString(rate->RateType);
}

TRateType TRatesGrid::RateTypeByIndex(int AIndex) const
{
    const TRate* rate = FullPivotRate(AIndex);
    // A position outside FullPivot reads as rtDates here, and as ptDefault in RatePeriodByIndex.
    return rate ? rate->RateType : rtDates;
}

TPeriodType TRatesGrid::RatePeriodByIndex(int AIndex) const
{
    const TRate* rate = FullPivotRate(AIndex);
    return rate ? rate->PeriodType : ptDefault;
}
