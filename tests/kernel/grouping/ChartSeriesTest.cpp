#include "Cluster.h"
#include "Conversions.h"
#include "KernelModels.h"
#include "Parameter.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

namespace {

TDateTime Date(int AYear, int AMonth, int ADay)
{
    return EncodeDate(AYear, AMonth, ADay);
}

struct TBars {
    std::vector<double> Values;
    std::vector<TDateTime> Dates;
    TBarType Step = btAuto;
};

TBars BarsOf(const TCluster& ACluster, TBarType ABarType, TRateType ARateType)
{
    TBars bars;
    ACluster.GetBar(ABarType, ARateType, bars.Values, bars.Dates, bars.Step);
    return bars;
}

struct TLayoutCase {
    const char* Title;
    TDateTime First;
    TDateTime Last;
    TBarType Step;
    std::size_t Bars;
    TDateTime FirstBar;
};

class BarLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(BarLayout, ChoosesTheStepAndLaysOutTheBars)
{
    const TLayoutCase& c = GetParam();
    THandModel model;
    model.AddRecord(c.First, 1);
    model.AddRecord(c.Last, 2);

    const TBars bars = BarsOf(*model.Fin.All(), btAuto, rtCount);

    EXPECT_EQ(bars.Step, c.Step);
    EXPECT_EQ(bars.Values.size(), c.Bars);
    ASSERT_EQ(bars.Dates.size(), c.Bars);
    EXPECT_EQ(bars.Dates.front(), c.FirstBar);
    double total = 0;
    for (double value : bars.Values)
        total += value;
    EXPECT_EQ(total, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarLayout,
    testing::Values(
        TLayoutCase{"QuarterOfACommonYear", Date(2021, 1, 1), Date(2021, 3, 31), btDay, 90,
                    Date(2021, 1, 1)},
        TLayoutCase{"QuarterOfALeapYear", Date(2020, 1, 1), Date(2020, 3, 31), btDay, 91,
                    Date(2020, 1, 1)},
        TLayoutCase{"FourMonths", Date(2021, 1, 1), Date(2021, 4, 1), btMonth, 4, Date(2021, 1, 1)},
        TLayoutCase{"AcrossAYearEnd", Date(2020, 12, 15), Date(2021, 1, 15), btMonth, 2,
                    Date(2020, 12, 1)},
        TLayoutCase{"SixYears", Date(2012, 5, 3), Date(2017, 8, 9), btYear, 6, Date(2012, 1, 1)},
        TLayoutCase{"FiveYearsStayMonths", Date(2013, 1, 1), Date(2017, 12, 31), btMonth, 60,
                    Date(2013, 1, 1)},
        TLayoutCase{"OneDay", Date(2021, 5, 5) + 0.25, Date(2021, 5, 5) + 0.75, btDay, 1,
                    Date(2021, 5, 5)},
        // 31 December 9999, the last date there is, often stands for "no end".
        TLayoutCase{"MonthsUpToTheLastDate", Date(9999, 1, 1), Date(9999, 12, 31), btMonth, 12,
                    Date(9999, 1, 1)},
        TLayoutCase{"YearsUpToTheLastDate", Date(9990, 6, 1), Date(9999, 12, 31), btYear, 10,
                    Date(9990, 1, 1)}),
    [](const testing::TestParamInfo<TLayoutCase>& AInfo) { return AInfo.param.Title; });

// Records in the first and last month of three; a record that fails the filters.
class BarFilling : public testing::Test {
protected:
    void SetUp() override
    {
        model.AddRecord(Date(2021, 1, 5), 10);
        model.AddRecord(Date(2021, 1, 9), 30);
        model.AddRecord(Date(2021, 2, 9), 1000);
        model.AddRecord(Date(2021, 3, 2), 7);
        model.AddRecord(Date(2021, 3, 30), 1);
        kind = model.AddColumn("Kind", {"x", "x", "y", "x", "z"});
        model.Recalculate();
    }

    THandModel model;
    TParameter* kind = nullptr;
};

TEST_F(BarFilling, EmptyBarsAreZeroForEveryStatistic)
{
    const TCluster& x = *model.ClusterNamed(*kind, "x");
    EXPECT_EQ(BarsOf(x, btMonth, rtCount).Values, (std::vector<double>{2, 0, 1}));
    EXPECT_EQ(BarsOf(x, btMonth, rtSum).Values, (std::vector<double>{40, 0, 7}));
    EXPECT_EQ(BarsOf(x, btMonth, rtAverage).Values, (std::vector<double>{20, 0, 7}));
    EXPECT_EQ(BarsOf(x, btMonth, rtTrendSumComb).Values, (std::vector<double>{0, 0, 0}));
}

TEST_F(BarFilling, RecordsFailingTheFiltersAreInNoBar)
{
    model.Fin.AddFilter(model.ClusterNamed(*kind, "z"));
    EXPECT_EQ(BarsOf(*model.Fin.All(), btMonth, rtCount).Values, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(BarsOf(*model.ClusterNamed(*kind, "x"), btMonth, rtCount).Values,
              (std::vector<double>{0, 0, 0}));
}

TEST_F(BarFilling, WeeksStartOnMonday)
{
    const TBars bars = BarsOf(*model.Fin.All(), btWeek, rtCount);
    EXPECT_EQ(bars.Step, btWeek);
    // 5 January 2021 is a Tuesday.
    EXPECT_EQ(bars.Dates.front(), Date(2021, 1, 4));
    EXPECT_EQ(bars.Dates.size(), 13u);
}

TEST_F(BarFilling, SharesOfAllAreHundredAndOfAClusterZeroWhereTheTotalIsZero)
{
    EXPECT_EQ(BarsOf(*model.Fin.All(), btMonth, rtShareSum).Values,
              (std::vector<double>{100, 100, 100}));
    model.Fin.AddFilter(model.ClusterNamed(*kind, "x"));
    const TBars shares = BarsOf(*model.ClusterNamed(*kind, "x"), btMonth, rtShareCount);
    EXPECT_EQ(shares.Values, (std::vector<double>{100, 0, 100}));
    EXPECT_EQ(shares.Dates, (std::vector<TDateTime>{Date(2021, 1, 1), Date(2021, 2, 1),
                                                    Date(2021, 3, 1)}));
}

TEST_F(BarFilling, ShareOfAClusterBySumAndByCount)
{
    const TCluster& x = *model.ClusterNamed(*kind, "x");
    EXPECT_EQ(BarsOf(x, btMonth, rtShareSum).Values, (std::vector<double>{100, 0, 700.0 / 8}));
    EXPECT_EQ(BarsOf(x, btMonth, rtShareCount).Values, (std::vector<double>{100, 0, 50}));
}

// Time clusters span their own dates: each bar is paired with the total's bar of the
// same start, and a bar without one shows 0.
TEST(TimeClusterShares, BarsArePairedWithTheTotalsBarOfTheSameStart)
{
    TFinance fin;
    const QStringList header = {"Date", "Amount"};
    std::vector<QStringList> rows;
    for (TDateTime date : {Date(2021, 2, 3), Date(2021, 3, 2), Date(2021, 3, 16), Date(2021, 3, 17),
                           Date(2021, 3, 17)})
        rows.push_back({DateTimeToStr(date, TestFormats::UnitedStates()), "5"});
    ASSERT_TRUE(LoadTable(fin, header, rows, "Date", "Amount"));
    const std::vector<TCluster*>& clusters = fin.ParameterTime()->ClustersInitial;
    ASSERT_EQ(clusters.size(), 8u);
    const TCluster& month = *clusters[6];
    const TCluster& day = *clusters[3];
    const TCluster& week = *clusters[5];

    // The month cluster against All, day by day from 1 to 17 March.
    const TBars monthShares = BarsOf(month, btDay, rtShareCount);
    ASSERT_EQ(monthShares.Values.size(), 17u);
    EXPECT_EQ(monthShares.Dates.front(), Date(2021, 3, 1));
    EXPECT_EQ(monthShares.Values[0], 0);
    EXPECT_EQ(monthShares.Values[1], 100);
    EXPECT_EQ(monthShares.Values[16], 100);

    // The day's current sub-period against All's current period on 17 March.
    const TBars dayShares = BarsOf(*day.CurrentPeriod(), btDay, rtShareSum);
    EXPECT_EQ(dayShares.Values, std::vector<double>{100});

    // The week's base sub-period (8 to 10 March) has no bar in All's base period
    // (1 to 17 February): every bar shows 0 and no total bar is read beyond its series.
    const TBars weekBaseShares = BarsOf(*week.BasePeriod(), btDay, rtShareCount);
    EXPECT_EQ(weekBaseShares.Dates,
              (std::vector<TDateTime>{Date(2021, 3, 8), Date(2021, 3, 9), Date(2021, 3, 10)}));
    EXPECT_EQ(weekBaseShares.Values, (std::vector<double>{0, 0, 0}));
}

// Others keeps its rows in the order of the folded clusters; its series is still by time.
TEST(OthersSeries, CountsTheFoldedRowsInTheirMonths)
{
    TFinance fin;
    const FormatSettings format = TestFormats::UnitedStates();
    std::vector<QStringList> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({DateToStr(Date(2021, 1, 10), format), "Big", "100"});
    // Nine small clusters, the later ones with larger sums, so that they fold in reverse time.
    for (int k = 0; k < 9; ++k)
        rows.push_back({DateToStr(Date(2021, 1 + k / 3, 5 + k), format), QString("Small%1").arg(k),
                        QString::number(1 + k)});
    ASSERT_TRUE(LoadTable(fin, {"Date", "Region", "Amount"}, rows, "Date", "Amount"));
    const TCluster& others = *ParameterNamed(fin, "Region")->Others();
    ASSERT_EQ(others.Timons.size(), 9u);

    const TBars bars = BarsOf(others, btMonth, rtCount);
    EXPECT_EQ(bars.Values, (std::vector<double>{3, 3, 3}));
    EXPECT_EQ(BarsOf(others, btMonth, rtSum).Values, (std::vector<double>{6, 15, 24}));
}

}  // namespace
