#include "ModelFixture.h"

#include "Cluster.h"
#include "Parameter.h"

#include <vector>

namespace {

using Records = std::vector<TTimon*>;

class ClusterTest : public ModelFixture {
protected:
    // A record on each day from AFirst to ALast, one unit of money each.
    Records AddDays(TDate AFirst, TDate ALast)
    {
        Records added;
        for (TDate day = AFirst; day <= ALast; day += 1)
            added.push_back(AddRecord(day, 1));
        return added;
    }
};

TEST_F(ClusterTest, CountsPassingRecordsAndSplitsThemByPeriod)
{
    TParameter column(&Fin);
    TCluster cluster(&Fin);
    cluster.Parameter = &column;
    TTimon* base = AddRecord(1, 10.25, ptBase);
    TTimon* current = AddRecord(2, 20.5, ptCurrent);
    TTimon* outside = AddRecord(3, 40, ptDefault);
    TTimon* filtered = AddRecord(4, 80, ptCurrent);
    FilterOut(filtered);
    // A record listed twice counts twice.
    cluster.Timons = {base, current, outside, filtered, current};

    cluster.RecalculatePeriods();

    EXPECT_EQ(cluster.Name, QStringLiteral("Empty value"));
    EXPECT_EQ(column.FEmptyCluster, &cluster);
    EXPECT_EQ(cluster.Count, 4);
    EXPECT_EQ(cluster.Sum, 10.25L + 20.5L + 40 + 20.5L);
    EXPECT_EQ(cluster.BasePeriod()->Timons, (Records{base}));
    EXPECT_EQ(cluster.CurrentPeriod()->Timons, (Records{current, current}));
    EXPECT_EQ(cluster.BasePeriod()->Count, 1);
    EXPECT_EQ(cluster.CurrentPeriod()->Sum, 41);
    EXPECT_EQ(cluster.BasePeriod()->Owner, &cluster);
    EXPECT_EQ(cluster.BasePeriod()->PeriodType(), ptBase);
    EXPECT_EQ(cluster.CurrentPeriod()->PeriodType(), ptCurrent);
    EXPECT_EQ(cluster.CurrentPeriod()->Name, QStringLiteral("Empty value"));

    // Filters change: a recalculation starts from nothing.
    FilterOut(base);
    cluster.RecalculatePeriods();
    EXPECT_EQ(cluster.Count, 3);
    EXPECT_TRUE(cluster.BasePeriod()->Timons.empty());
    EXPECT_EQ(cluster.BasePeriod()->Count, 0);
    EXPECT_EQ(cluster.CurrentPeriod()->Count, 2);
}

// A cluster makes its sub-periods when they are first asked for, which may be several
// recounts later: they hold what the last recount would have given them.
TEST_F(ClusterTest, SubPeriodsFirstAskedForAfterSeveralRecountsHoldTheLast)
{
    TCluster cluster(&Fin);
    TTimon* base = AddRecord(1, 10, ptBase);
    TTimon* current = AddRecord(2, 20, ptCurrent);
    TTimon* later = AddRecord(3, 40, ptCurrent);
    TTimon* latest = AddRecord(4, 5, ptCurrent);
    cluster.Timons = {base, current, later, latest};
    cluster.RecalculatePeriods();
    FilterOut(current);
    cluster.RecalculatePeriods();

    EXPECT_EQ(cluster.BasePeriod()->Timons, (Records{base}));
    EXPECT_EQ(cluster.CurrentPeriod()->Timons, (Records{later, latest}));
    EXPECT_EQ(cluster.CurrentPeriod()->Sum, 45);
    EXPECT_EQ(cluster.CurrentPeriod()->Name, QStringLiteral("Empty value"));

    // A statistic of the two periods makes them as well.
    TCluster twin(&Fin);
    twin.Timons = cluster.Timons;
    twin.RecalculatePeriods();
    EXPECT_EQ(twin.strSign(), QChar(u'+'));
    EXPECT_EQ(twin.CurrentPeriod()->Count, 2);
}

TEST_F(ClusterTest, ClusterWithoutPassingOrPeriodRecords)
{
    TCluster cluster(&Fin);
    cluster.Name = QStringLiteral("North");
    TTimon* record = AddRecord(1, 5, ptDefault);
    cluster.Timons = {record};
    cluster.RecalculatePeriods();
    EXPECT_EQ(cluster.Name, QStringLiteral("North"));
    EXPECT_EQ(cluster.Count, 1);
    ASSERT_NE(cluster.BasePeriod(), nullptr);
    EXPECT_EQ(cluster.BasePeriod()->Count, 0);
    EXPECT_EQ(cluster.CurrentPeriod()->Count, 0);
    EXPECT_EQ(cluster.BasePeriod()->Name, QStringLiteral("Empty value"));

    FilterOut(record);
    cluster.RecalculatePeriods();
    EXPECT_EQ(cluster.Count, 0);
    EXPECT_EQ(cluster.Sum, 0);

    cluster.Clear();
    EXPECT_TRUE(cluster.Timons.empty());
}

TEST_F(ClusterTest, SubPeriodHasNoSubPeriodsAndOnlyCounts)
{
    TCluster cluster(&Fin);
    TPeriod* base = cluster.BasePeriod();
    EXPECT_FALSE(base->HasSubPeriods());
    EXPECT_EQ(base->BasePeriod(), nullptr);
    EXPECT_EQ(base->CurrentPeriod(), nullptr);
    base->Timons = {AddRecord(1, 3, ptCurrent), AddRecord(2, 4, ptBase)};
    base->RecalculatePeriods();
    EXPECT_EQ(base->Count, 2);
    EXPECT_EQ(base->Sum, 7);
    EXPECT_EQ(cluster.CurrentPeriod()->Count, 0);
}

TEST_F(ClusterTest, SubPeriodDatesOfAPlainClusterAreTheKernelPeriods)
{
    TCluster cluster(&Fin);
    Fin.SetBasePeriodFrom(10);
    Fin.SetBasePeriodTo(11);
    Fin.SetCurPeriodFrom(20);
    Fin.SetCurPeriodTo(21);
    EXPECT_EQ(cluster.BasePeriod()->BeginDate(), 10);
    EXPECT_EQ(cluster.BasePeriod()->EndDate(), 11);
    EXPECT_EQ(cluster.CurrentPeriod()->BeginDate(), 20);
    EXPECT_EQ(cluster.CurrentPeriod()->EndDate(), 21);
}

TEST_F(ClusterTest, SortByTime)
{
    TCluster cluster(&Fin);
    TTimon* late = AddRecord(30.5, 1);
    TTimon* early = AddRecord(2, 1);
    TTimon* middle = AddRecord(30.25, 1);
    cluster.Timons = {late, early, middle};
    cluster.SortByTime();
    EXPECT_EQ(cluster.Timons, (Records{early, middle, late}));
}

// The day cluster of the last date L: its base draws on the whole filtered data of L - 1.
TEST_F(ClusterTest, DayClusterBaseIsTheDayBeforeFromAllData)
{
    const TDate last = EncodeDate(2024, 3, 15);
    AddDays(last - 3, last - 2);
    TTimon* before1 = AddRecord(last - 1 + 0.25, 1);
    TTimon* filtered = AddRecord(last - 1 + 0.5, 1);
    FilterOut(filtered);
    TTimon* before2 = AddRecord(last - 1 + 0.75, 1);
    // A time cluster splits by its span, never by the records' own periods.
    TTimon* own1 = AddRecord(last + 0.25, 3, ptBase);
    TTimon* own2 = AddRecord(last + 0.5, 4);
    FilterOut(own2);

    TPeriodTimes day(&Fin, ttDay, last, last);
    day.Timons = {own1, own2};
    day.RecalculatePeriods();

    EXPECT_EQ(day.Count, 1);
    EXPECT_EQ(day.CurrentPeriod()->Timons, (Records{own1, own2}));
    EXPECT_EQ(day.CurrentPeriod()->Count, 1);
    EXPECT_EQ(day.BasePeriod()->Timons, (Records{before1, before2}));
    EXPECT_EQ(day.BasePeriod()->Sum, 2);
    EXPECT_EQ(day.BasePeriod()->BeginDate(), last - 1);
    EXPECT_EQ(day.BasePeriod()->EndDate(), last - 1);
    EXPECT_EQ(day.CurrentPeriod()->BeginDate(), last);
}

TEST_F(ClusterTest, MonthEndingOnTheLastOfMarchHasTheWholeOfFebruaryAsBase)
{
    struct Case {
        int Year;
        int LastOfFebruary;
    };
    for (const Case c : {Case{2023, 28}, Case{2024, 29}}) {
        TFinance fin;
        const TDate first = EncodeDate(c.Year, 3, 1);
        const TDate last = EncodeDate(c.Year, 3, 31);
        TPeriodTimes month(&fin, ttMonth, first, last);
        EXPECT_EQ(month.BasePeriod()->BeginDate(), EncodeDate(c.Year, 2, 1));
        EXPECT_EQ(month.BasePeriod()->EndDate(), EncodeDate(c.Year, 2, c.LastOfFebruary));

        Records february;
        fin.NewRecord()->Time = EncodeDate(c.Year, 1, 31);
        for (int day = 1; day <= c.LastOfFebruary; ++day) {
            february.push_back(fin.NewRecord());
            february.back()->Time = EncodeDate(c.Year, 2, day);
        }
        TTimon* march = fin.NewRecord();
        march->Time = last;
        month.Timons = {march};
        month.RecalculatePeriods();
        EXPECT_EQ(month.BasePeriod()->Timons, february) << c.Year;
        EXPECT_EQ(month.CurrentPeriod()->Count, 1);
    }
}

TEST_F(ClusterTest, BaseWalkStopsAfterLeavingTheSpan)
{
    // All is in time order; a record of the span far back is not reached once the walk left it.
    const TDate last = EncodeDate(2024, 5, 10);
    TTimon* stray = AddRecord(last - 1, 1);
    AddRecord(last - 5, 1);
    TTimon* inSpan = AddRecord(last - 1, 1);
    AddRecord(last, 1);
    TPeriodTimes day(&Fin, ttDay, last, last);
    day.RecalculatePeriods();
    EXPECT_EQ(day.BasePeriod()->Timons, (Records{inSpan}));
    (void)stray;
}

TEST_F(ClusterTest, WeekAndYearStepBack)
{
    TPeriodTimes week(&Fin, ttWeeek, EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 15));
    EXPECT_EQ(week.BasePeriod()->BeginDate(), EncodeDate(2024, 3, 4));
    EXPECT_EQ(week.BasePeriod()->EndDate(), EncodeDate(2024, 3, 8));
    TPeriodTimes year(&Fin, ttYear, EncodeDate(2024, 1, 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(year.BasePeriod()->BeginDate(), EncodeDate(2023, 1, 1));
    EXPECT_EQ(year.BasePeriod()->EndDate(), EncodeDate(2023, 2, 28));
}

TEST_F(ClusterTest, PeriodClusterTakesTheKernelPeriodAndHasAnEmptyBase)
{
    Records march = AddDays(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 10));
    FilterOut(march[9]);
    Fin.SetCurPeriodFrom(EncodeDate(2024, 3, 4));
    Fin.SetCurPeriodTo(EncodeDate(2024, 3, 10));
    TPeriodTimes period(&Fin, ttCurPeriod, 0, 0);
    period.Name = QStringLiteral("old");
    period.RecalculatePeriods();

    EXPECT_EQ(period.Name, QStringLiteral("Current period 3/4/2024-3/10/2024"));
    EXPECT_EQ(period.BeginDate(), EncodeDate(2024, 3, 4));
    EXPECT_EQ(period.Timons, Records(march.begin() + 3, march.end()));
    EXPECT_EQ(period.Count, 6);
    EXPECT_EQ(period.CurrentPeriod()->Count, 6);
    EXPECT_TRUE(period.BasePeriod()->Timons.empty());
    // An empty span: ends the day before it begins.
    EXPECT_EQ(period.BasePeriod()->BeginDate(), EncodeDate(2024, 3, 4));
    EXPECT_EQ(period.BasePeriod()->EndDate(), EncodeDate(2024, 3, 3));

    // A changed comparison reaches the cluster at its next recalculation.
    Fin.SetBasePeriodFrom(EncodeDate(2024, 3, 1));
    Fin.SetBasePeriodTo(EncodeDate(2024, 3, 2));
    TPeriodTimes basePeriod(&Fin, ttBasePeriod, 0, 0);
    basePeriod.RecalculatePeriods();
    EXPECT_EQ(basePeriod.Name, QStringLiteral("Base period 3/1/2024-3/2/2024"));
    EXPECT_EQ(basePeriod.Timons, Records(march.begin(), march.begin() + 2));
    Fin.SetBasePeriodTo(EncodeDate(2024, 3, 1));
    basePeriod.RecalculatePeriods();
    EXPECT_EQ(basePeriod.Name, QStringLiteral("Base period 3/1/2024-3/1/2024"));
    EXPECT_EQ(basePeriod.Count, 1);
}

}  // namespace
