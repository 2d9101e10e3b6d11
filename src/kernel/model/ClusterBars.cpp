#include "Cluster.h"

#include "Finance.h"
#include "RecordOrder.h"

#include <cstdlib>
#include <limits>

namespace {

struct TSpan {
    TDateTime Begin = 0;
    TDateTime End = 0;
    bool IsKnown = false;
};

// A period is charted over its own dates, any other cluster over the whole data.
TSpan SpanOf(const TCluster& ACluster)
{
    if (ACluster.IsPeriod()) {
        const auto& period = static_cast<const TPeriod&>(ACluster);
        return {period.BeginDate(), period.EndDate(), true};
    }
    const TRecordList& all = ACluster.Fin()->All()->Timons;
    if (all.empty())
        return {};
    return {all.front()->Time, all.back()->Time, true};
}

TBarType AutomaticStep(const TSpan& ASpan)
{
    int beginYear = 0, beginMonth = 0, beginDay = 0;
    int endYear = 0, endMonth = 0, endDay = 0;
    DecodeDate(ASpan.Begin, beginYear, beginMonth, beginDay);
    DecodeDate(ASpan.End, endYear, endMonth, endDay);
    if (endYear - beginYear > 4)
        return btYear;
    if (beginYear == endYear && std::abs(endMonth - beginMonth) < 3)
        return btDay;
    return btMonth;
}

TDateTime FirstBarStart(TBarType AStep, TDateTime ABegin)
{
    switch (AStep) {
    case btWeek:
        return StartOfTheWeek(ABegin);
    case btMonth:
        return StartOfTheMonth(ABegin);
    case btYear:
        return StartOfTheYear(ABegin);
    default:
        return DateOf(ABegin);
    }
}

TDateTime NextBarStart(TBarType AStep, TDateTime AStart)
{
    switch (AStep) {
    case btWeek:
        return AStart + 7;
    case btMonth:
    case btYear: {
        // The bar of December 9999 (or of the year 9999) has no later start to end it: it
        // takes every record that remains.
        constexpr int LastYear = 9999;
        int year = 0, month = 0, day = 0;
        DecodeDate(AStart, year, month, day);
        if (year >= LastYear && (AStep == btYear || month == 12))
            return std::numeric_limits<TDateTime>::infinity();
        return IncMonth(AStart, AStep == btYear ? 12 : 1);
    }
    default:
        return AStart + 1;
    }
}

// Lays out the bars over the cluster's span and adds up its passing records into them,
// with one index over the records that never goes back (they are in time order). Records
// before the first bar fall into it; records after the last bar are not counted.
void FillBars(const TCluster& ACluster, TBarType AStep, TRateType ARateType,
              std::vector<double>& AValues, std::vector<TDateTime>& ADates)
{
    const TSpan span = SpanOf(ACluster);
    if (!span.IsKnown)
        return;
    const int filterCount = int(ACluster.Fin()->Filters().size());
    // Clusters gathered from others (Others and its sub-periods) keep the order of their
    // parts; the bars need time order.
    TRecordList ordered;
    const bool inTimeOrder = IsInTimeOrder(ACluster.Timons);
    if (!inTimeOrder) {
        ordered = ACluster.Timons;
        OrderByTime(*ACluster.Fin(), ordered);
    }
    const TRecordList& records = inTimeOrder ? ACluster.Timons : ordered;
    std::size_t i = 0;
    TDateTime start = FirstBarStart(AStep, span.Begin);
    while (start <= span.End) {
        const TDateTime next = NextBarStart(AStep, start);
        if (!(next > start))
            break;
        // In extended precision, as the clusters sum: amounts near the largest double add up
        // past it only where their true sum does.
        long double sum = 0;
        int number = 0;
        for (; i < records.size() && records[i]->Time < next; ++i) {
            const TTimon* record = records[i];
            if (record->Filter != filterCount)
                continue;
            sum += record->Money;
            ++number;
        }
        double value = 0;
        if (ARateType == rtSum)
            value = double(sum);
        else if (ARateType == rtCount)
            value = number;
        else if (ARateType == rtAverage && number > 0)
            value = double(sum / number);
        AValues.push_back(value);
        ADates.push_back(start);
        start = next;
    }
}

// The share of each of the object's bars in the total's bar that starts on the same date.
// For a plain cluster both series cover the same bars; a time cluster or its sub-periods
// span their own dates, so some of their bars may have no total bar and then show 0.
void GetShareBar(const TCluster& AObject, TBarType AStep, TRateType ARateType,
                 std::vector<double>& Values, std::vector<TDateTime>& ADates)
{
    const TRateType added = ARateType == rtShareSum ? rtSum : rtCount;
    const TCluster* all = AObject.Fin()->All();
    const TCluster* total = all;
    if (AObject.PeriodType() == ptBase)
        total = all->BasePeriod();
    else if (AObject.PeriodType() == ptCurrent)
        total = all->CurrentPeriod();

    std::vector<double> totalValues;
    std::vector<TDateTime> totalDates;
    FillBars(*total, AStep, added, totalValues, totalDates);

    std::vector<double> ownValues;
    const std::size_t firstOwnDate = ADates.size();
    FillBars(AObject, AStep, added, ownValues, ADates);

    std::size_t t = 0;
    for (std::size_t k = 0; k < ownValues.size(); ++k) {
        if (&AObject == all) {
            Values.push_back(100);
            continue;
        }
        const TDateTime start = ADates[firstOwnDate + k];
        while (t < totalDates.size() && totalDates[t] < start)
            ++t;
        const bool paired = t < totalDates.size() && totalDates[t] == start;
        const double totalValue = paired ? totalValues[t] : 0;
        // Scaled in extended precision: a bar's sum times 100 may pass the largest double.
        Values.push_back(totalValue != 0 ? double(ownValues[k] * 100.0L / totalValue) : 0);
    }
}

}  // namespace

void TCluster::GetBar(TBarType ABarType, TRateType ARateType, std::vector<double>& Values,
                      std::vector<TDateTime>& ADates, TBarType& ABarTypeResult) const
{
    const TSpan span = SpanOf(*this);
    TBarType step = ABarType;
    if (step == btAuto)
        step = span.IsKnown ? AutomaticStep(span) : btDay;
    ABarTypeResult = step;
    if (ARateType == rtShareSum || ARateType == rtShareCount)
        GetShareBar(*this, step, ARateType, Values, ADates);
    else
        FillBars(*this, step, ARateType, Values, ADates);
}
