#include "Cluster.h"

#include "Conversions.h"
#include "Finance.h"
#include "MemoryAhead.h"
#include "Parameter.h"
#include "pvConstants.h"

#include <algorithm>

// Both sub-periods in one allocation: a cluster without period records never makes them.
struct TCluster::TSubPeriods {
    explicit TSubPeriods(TFinance* AFinance, TCluster* AOwner)
        : Base(AFinance, AOwner, ptBase), Current(AFinance, AOwner, ptCurrent)
    {
    }
    TPeriod Base;
    TPeriod Current;
};

namespace {

// A record passes when every filter in force contains it.
int PassLevel(const TFinance* AFinance)
{
    return int(AFinance->Filters().size());
}

}  // namespace

TCluster::TCluster(TFinance* AFinance) : TCluster(AFinance, TKind::Cluster) {}

TCluster::TCluster(TFinance* AFinance, TKind AKind) : FKind(AKind), FFin(AFinance)
{
    // The few time clusters make theirs at once; plain clusters when first needed.
    if (FKind == TKind::PeriodTimes)
        FSubPeriods = std::make_unique<TSubPeriods>(FFin, this);
}

TCluster::~TCluster() = default;

TCluster::TSubPeriods& TCluster::SubPeriods() const
{
    if (!FSubPeriods) {
        FSubPeriods = std::make_unique<TSubPeriods>(FFin, const_cast<TCluster*>(this));
        // Asked for after a recount that did without them: they hold what it would have given.
        if (FCounted)
            SplitByRecordPeriod();
        else if (!Name.isEmpty())
            FSubPeriods->Base.Name = FSubPeriods->Current.Name = SEmptyValue;
    }
    return *FSubPeriods;
}

void TCluster::SplitByRecordPeriod() const
{
    TSubPeriods& sub = *FSubPeriods;
    sub.Base.Clear();
    sub.Current.Clear();
    const int passLevel = PassLevel(FFin);
    for (TTimon* record : Timons) {
        if (record->Filter >= passLevel && record->Period != ptDefault)
            (record->Period == ptBase ? sub.Base : sub.Current).Timons.push_back(record);
    }
    sub.Base.RecalculatePeriods();
    sub.Current.RecalculatePeriods();
}

TPeriod* TCluster::BasePeriod() const
{
    return HasSubPeriods() ? &SubPeriods().Base : nullptr;
}

TPeriod* TCluster::CurrentPeriod() const
{
    return HasSubPeriods() ? &SubPeriods().Current : nullptr;
}

void TCluster::SubPeriodTotals(long double& ABaseSum, long double& ACurrentSum, int& ABaseCount,
                               int& ACurrentCount) const
{
    ABaseSum = ACurrentSum = 0;
    ABaseCount = ACurrentCount = 0;
    if (!FSubPeriods && !FCounted)
        return;
    const TSubPeriods& sub = SubPeriods();
    ABaseSum = sub.Base.Sum;
    ACurrentSum = sub.Current.Sum;
    ABaseCount = sub.Base.Count;
    ACurrentCount = sub.Current.Count;
}

void TCluster::Clear()
{
    Timons.clear();
    ClearCounts();
}

void TCluster::ClearCounts()
{
    Count = 0;
    Sum = 0;
}

void TCluster::RecalculatePeriods()
{
    if (Name.isEmpty()) {
        Name = SEmptyValue;
        if (Parameter)
            Parameter->FEmptyCluster = this;
    }
    ClearCounts();
    auto* times = IsPeriodTimes() ? static_cast<TPeriodTimes*>(this) : nullptr;
    if (times)
        times->TakeKernelPeriod();
    if (FSubPeriods) {
        FSubPeriods->Base.Clear();
        FSubPeriods->Current.Clear();
    }

    const int passLevel = PassLevel(FFin);
    // Sub-periods not made yet are filled when they are first asked for.
    TSubPeriods* const splitByRecord = FKind == TKind::Cluster ? FSubPeriods.get() : nullptr;
    // Counted in locals, which the sub-period lists cannot alias; the records ahead are
    // fetched early, as they lie far apart in a large model.
    int count = 0;
    long double sum = 0;
    const auto take = [&](TTimon* ARecord) {
        if (ARecord->Filter < passLevel)
            return;
        ++count;
        sum += ARecord->Money;
        if (splitByRecord && ARecord->Period != ptDefault)
            (ARecord->Period == ptBase ? splitByRecord->Base : splitByRecord->Current).Timons.push_back(ARecord);
    };
    TTimon* const* const records = Timons.data();
    const std::size_t size = Timons.size();
    const std::size_t ahead = size > ItemsAhead ? size - ItemsAhead : 0;
    std::size_t i = 0;
    for (; i < ahead; ++i) {
        __builtin_prefetch(records[i + ItemsAhead]);
        take(records[i]);
    }
    for (; i < size; ++i)
        take(records[i]);
    Count = count;
    Sum = sum;
    FCounted = true;

    if (times)
        times->SplitTimePeriods();
    if (FSubPeriods) {
        FSubPeriods->Base.RecalculatePeriods();
        FSubPeriods->Current.RecalculatePeriods();
    }
}

void TCluster::SortByTime()
{
    // The times sorted beside their records, which the comparisons then need not look up;
    // std::sort makes the same moves on the same comparisons, so records of equal times end
    // in the same order as sorting the records themselves.
    std::vector<std::pair<TDateTime, TTimon*>> keyed(Timons.size());
    for (std::size_t i = 0; i < Timons.size(); ++i)
        keyed[i] = {Timons[i]->Time, Timons[i]};
    std::sort(keyed.begin(), keyed.end(), [](const auto& ALeft, const auto& ARight) { return ALeft.first < ARight.first; });
    for (std::size_t i = 0; i < Timons.size(); ++i)
        Timons[i] = keyed[i].second;
}

// TPeriod

TPeriod::TPeriod(TFinance* AFinance, TCluster* AOwner, TPeriodType APeriodType)
    : TCluster(AFinance, TKind::Period), Owner(AOwner)
{
    FPeriodType = std::uint8_t(APeriodType);
}

TPeriod::TPeriod(TFinance* AFinance, TKind AKind) : TCluster(AFinance, AKind) {}

std::pair<TDate, TDate> TPeriod::Span() const
{
    if (Owner && Owner->IsPeriodTimes()) {
        const auto* times = static_cast<const TPeriodTimes*>(Owner);
        if (PeriodType() == ptCurrent)
            return {times->BeginDate(), times->EndDate()};
        TDate begin = 0;
        TDate end = 0;
        times->BaseSpan(begin, end);
        return {begin, end};
    }
    if (PeriodType() == ptBase)
        return {Fin()->BasePeriodFrom(), Fin()->BasePeriodTo()};
    return {Fin()->CurPeriodFrom(), Fin()->CurPeriodTo()};
}

TDate TPeriod::BeginDate() const
{
    return Span().first;
}

TDate TPeriod::EndDate() const
{
    return Span().second;
}

// TPeriodTimes

TPeriodTimes::TPeriodTimes(TFinance* AFinance, TTimeType ATimeType, TDate ABegin, TDate AEnd)
    : TPeriod(AFinance, TKind::PeriodTimes), TimeType(ATimeType), FBegin(ABegin), FEnd(AEnd)
{
}

void TPeriodTimes::SetDates(TDate ABegin, TDate AEnd)
{
    FBegin = ABegin;
    FEnd = AEnd;
}

namespace {

// One step of a time cluster's kind back; false for the kinds without a step.
bool StepBack(TTimeType ATimeType, TDate& ADate)
{
    switch (ATimeType) {
    case ttDay:
        ADate -= 1;
        return true;
    case ttWeeek:
        ADate -= 7;
        return true;
    case ttMonth:
        ADate = IncMonth(ADate, -1);
        return true;
    case ttYear:
        ADate = IncMonth(ADate, -12);
        return true;
    case ttDefault:
    case ttCurPeriod:
    case ttBasePeriod:
        break;
    }
    return false;
}

}  // namespace

bool TPeriodTimes::BaseSpan(TDate& ABegin, TDate& AEnd) const
{
    ABegin = FBegin;
    AEnd = EndDate();
    if (StepBack(TimeType, ABegin) && StepBack(TimeType, AEnd))
        return true;
    ABegin = FBegin;
    AEnd = FBegin - 1;
    return false;
}

void TPeriodTimes::TakeKernelPeriod()
{
    const TFinance& fin = *Fin();
    QString title;
    if (TimeType == ttCurPeriod) {
        FBegin = fin.CurPeriodFrom();
        FEnd = fin.CurPeriodTo();
        title = SCurrentPeriod;
    } else if (TimeType == ttBasePeriod) {
        FBegin = fin.BasePeriodFrom();
        FEnd = fin.BasePeriodTo();
        title = SBasePeriod;
    } else {
        return;
    }
    const FormatSettings& format = fin.Format();
    Name = title + u' ' + DateToStr(BeginDate(), format) + u'-' + DateToStr(EndDate(), format);
    // All is in time order, and the days of its records rise with their times: the records
    // of the period stand together there, found by two binary searches.
    const TRecordList& all = fin.All()->Timons;
    const TDateTime firstDay = DateOf(FBegin);
    const TDateTime lastDay = DateOf(FEnd);
    const auto first = std::partition_point(all.begin(), all.end(),
                                            [firstDay](const TTimon* ARecord) { return DateOf(ARecord->Time) < firstDay; });
    const auto last = std::partition_point(first, all.end(),
                                           [lastDay](const TTimon* ARecord) { return DateOf(ARecord->Time) <= lastDay; });
    Timons.assign(first, last);
}

void TPeriodTimes::SplitTimePeriods()
{
    if (TimeType == ttDefault)
        return;
    CurrentPeriod()->Timons = Timons;

    TDate begin = 0;
    TDate end = 0;
    if (!BaseSpan(begin, end))
        return;
    // All is in time order: walk back from the latest record and stop once past the span.
    TRecordList& base = BasePeriod()->Timons;
    const int passLevel = PassLevel(Fin());
    const TRecordList& all = Fin()->All()->Timons;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        TTimon* record = *it;
        if (record->Filter < passLevel)
            continue;
        if (DateInRangeByDay(record->Time, begin, end))
            base.push_back(record);
        else if (!base.empty())
            break;
    }
    std::reverse(base.begin(), base.end());
}
