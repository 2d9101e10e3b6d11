#include "Cluster.h"
#include "Conversions.h"
#include "FixedToday.h"
#include "KernelModels.h"
#include "Parameter.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

namespace {

const QStringList Header = {"Date", "Region", "Amount"};

QString DateText(TDateTime ADate)
{
    return DateTimeToStr(ADate, TestFormats::UnitedStates());
}

// A table of one row per date, each in the region "N" with the amount 10.
std::vector<QStringList> RowsAt(const std::vector<TDateTime>& ADates)
{
    std::vector<QStringList> rows;
    for (TDateTime date : ADates)
        rows.push_back({DateText(date), "N", "10"});
    return rows;
}

std::vector<int> CountsOf(const std::vector<TCluster*>& AClusters)
{
    std::vector<int> counts;
    for (const TCluster* cluster : AClusters)
        counts.push_back(cluster->Count);
    return counts;
}

TDateTime Date(int AYear, int AMonth, int ADay)
{
    return EncodeDate(AYear, AMonth, ADay);
}

TEST(TimeClusters, SevenClustersInTableOrderWhenTheLastDateIsNotToday)
{
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header,
                          RowsAt({Date(2020, 12, 31), Date(2021, 2, 1), Date(2021, 2, 17),
                                  Date(2021, 2, 18), Date(2021, 3, 1), Date(2021, 3, 14),
                                  Date(2021, 3, 15), Date(2021, 3, 16), Date(2021, 3, 17),
                                  Date(2021, 3, 17)}),
                          "Date", "Amount"));
    TParameter* time = fin.ParameterTime();
    ASSERT_NE(time, nullptr);

    EXPECT_EQ(NamesOf(time->ClustersInitial),
              (QStringList{"All", "Current period 3/1/2021-3/17/2021",
                           "Base period 2/1/2021-2/17/2021", "Last day, 3/17/2021",
                           "Day before, 3/16/2021", "Last week", "Last month, Mar",
                           "Last year, 2021"}));
    EXPECT_EQ(CountsOf(time->ClustersInitial), (std::vector<int>{10, 6, 2, 2, 1, 4, 6, 9}));
    EXPECT_EQ(time->ClustersInitial[1], fin.CurPeriod());
    EXPECT_EQ(time->ClustersInitial[2], fin.BasePeriod());
    EXPECT_EQ(fin.All()->Parameter, time);
    for (std::size_t i = 1; i < time->ClustersInitial.size(); ++i)
        EXPECT_EQ(time->ClustersInitial[i]->Parameter, time);
    // The time column keeps its order and shows every cluster.
    EXPECT_EQ(time->Clusters, time->ClustersInitial);

    EXPECT_EQ(fin.CurPeriodFrom(), Date(2021, 3, 1));
    EXPECT_EQ(fin.CurPeriodTo(), Date(2021, 3, 17));
    EXPECT_EQ(fin.BasePeriodFrom(), Date(2021, 2, 1));
    EXPECT_EQ(fin.BasePeriodTo(), Date(2021, 2, 17));
    EXPECT_EQ(fin.All()->CurrentPeriod()->Count, 6);
    EXPECT_EQ(fin.All()->BasePeriod()->Count, 2);
}

TEST(TimeClusters, NamesOfTodayWhenTheLastDateIsToday)
{
    const TFixedToday fixed(QDate(2030, 3, 14));
    const TDateTime today = Today();
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header, RowsAt({today - 40, today - 1, today}), "Date", ""));
    const FormatSettings format = TestFormats::UnitedStates();
    int year = 0, month = 0, day = 0;
    DecodeDate(today, year, month, day);

    const QStringList names = NamesOf(fin.ParameterTime()->ClustersInitial);
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[3], "Today, " + DateToStr(today, format));
    EXPECT_EQ(names[4], "Yesterday, " + DateToStr(today - 1, format));
    EXPECT_EQ(names[5], "Current week");
    EXPECT_EQ(names[6], "Current month, " + format.ShortMonthNames[month - 1]);
    EXPECT_EQ(names[7], "Current year, " + QString::number(year));
    EXPECT_EQ(names[7], "Current year, 2030");

    // The same data a day later: the last date is no longer today.
    const TFixedToday nextDay(QDate(2030, 3, 15));
    TFinance later;
    ASSERT_TRUE(LoadTable(later, Header, RowsAt({today - 40, today - 1, today}), "Date", ""));
    const QStringList laterNames = NamesOf(later.ParameterTime()->ClustersInitial);
    ASSERT_EQ(laterNames.size(), 8);
    EXPECT_EQ(laterNames[3], "Last day, " + DateToStr(today, format));
    EXPECT_EQ(laterNames[7], "Last year, 2030");
}

TEST(TimeClusters, ALastDateWithATimeOfDayIsNeverToday)
{
    const TFixedToday fixed(QDate(2030, 3, 14));
    const TDateTime lastDate = Today() + 10 * OneHour;
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header, RowsAt({Today() - 3, lastDate}), "Date", ""));

    const QStringList names = NamesOf(fin.ParameterTime()->ClustersInitial);
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[3], "Last day, " + DateText(lastDate));
    EXPECT_EQ(names[5], "Last week");
}

struct TLastDateCase {
    const char* Title;
    std::vector<TDateTime> Dates;  // ascending; the last one is the last date
    int Day;
    int DayBefore;
    int Week;
    int Month;
};

class LastDate : public testing::TestWithParam<TLastDateCase> {};

TEST_P(LastDate, DistributesTheRowsIntoDayWeekAndMonth)
{
    const TLastDateCase& c = GetParam();
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header, RowsAt(c.Dates), "Date", ""));
    const std::vector<TCluster*>& clusters = fin.ParameterTime()->ClustersInitial;
    ASSERT_EQ(clusters.size(), 8u);

    EXPECT_EQ(clusters[3]->Count, c.Day);
    EXPECT_EQ(clusters[4]->Count, c.DayBefore);
    EXPECT_EQ(clusters[5]->Count, c.Week);
    EXPECT_EQ(clusters[6]->Count, c.Month);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastDate,
    testing::Values(
        // Thursday 1 April: 29 to 31 March share its ISO week but not its month.
        TLastDateCase{"FirstOfAMonth",
                      {Date(2021, 3, 1), Date(2021, 3, 29), Date(2021, 3, 31), Date(2021, 4, 1)},
                      1, 0, 1, 1},
        TLastDateCase{"MondayMidYear", {Date(2021, 6, 7), Date(2021, 6, 13), Date(2021, 6, 14)},
                      1, 0, 1, 3},
        // 30 December 2025 lies in ISO week 1 of 2026: every December row has a week of at
        // least 1.
        TLastDateCase{"DecemberInWeekOne",
                      {Date(2025, 11, 30), Date(2025, 12, 1), Date(2025, 12, 15),
                       Date(2025, 12, 29), Date(2025, 12, 30)},
                      1, 1, 4, 4}),
    [](const testing::TestParamInfo<TLastDateCase>& AInfo) { return AInfo.param.Title; });

TEST(TimeClusters, BasePeriodOfTheLastDayOfALongMonthIsClipped)
{
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header, RowsAt({Date(2024, 2, 29), Date(2024, 3, 31)}), "Date", ""));

    EXPECT_EQ(fin.BasePeriodFrom(), Date(2024, 2, 1));
    EXPECT_EQ(fin.BasePeriodTo(), Date(2024, 2, 29));
    EXPECT_EQ(fin.BasePeriod()->Count, 1);
}

TEST(KernelPeriods, RowsWithATimeOfDay)
{
    const TDateTime lastDate = Date(2021, 3, 17) + 14 * OneHour;
    const TDateTime earlyOnBaseStart = Date(2021, 2, 1) + 9 * OneHour;
    const TDateTime lateOnBaseStart = Date(2021, 2, 1) + 15 * OneHour;
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header, RowsAt({earlyOnBaseStart, lateOnBaseStart, lastDate}),
                          "Date", ""));

    EXPECT_EQ(fin.CurPeriodFrom(), Date(2021, 3, 1) + 14 * OneHour);
    EXPECT_EQ(fin.BasePeriodFrom(), Date(2021, 2, 1) + 14 * OneHour);
    const std::vector<TCluster*>& clusters = fin.ParameterTime()->ClustersInitial;
    // The month and year clusters begin at midnight.
    EXPECT_EQ(static_cast<TPeriodTimes*>(clusters[6])->BeginDate(), Date(2021, 3, 1));
    EXPECT_EQ(static_cast<TPeriodTimes*>(clusters[7])->BeginDate(), Date(2021, 1, 1));

    // Both early rows lie in the base period by day, but the earlier one precedes its start.
    const TRecordList& records = fin.All()->Timons;
    EXPECT_EQ(records[0]->Period, ptDefault);
    EXPECT_EQ(records[1]->Period, ptBase);
    EXPECT_EQ(records[2]->Period, ptCurrent);
    EXPECT_EQ(fin.BasePeriod()->Count, 2);
    EXPECT_EQ(fin.All()->BasePeriod()->Count, 1);
}

TEST(KernelPeriods, ChangedPeriodDatesReachRecordsAndPeriodClusters)
{
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, Header,
                          RowsAt({Date(2021, 1, 5), Date(2021, 1, 20), Date(2021, 2, 10),
                                  Date(2021, 3, 17)}),
                          "Date", ""));
    // A current period wholly before its base period.
    fin.SetCurPeriodFrom(Date(2021, 1, 1));
    fin.SetCurPeriodTo(Date(2021, 1, 31));
    fin.SetBasePeriodFrom(Date(2021, 2, 1));
    fin.SetBasePeriodTo(Date(2021, 3, 31));
    fin.RecalculatePeriods();

    EXPECT_EQ(fin.CurPeriod()->Count, 2);
    EXPECT_EQ(fin.BasePeriod()->Count, 2);
    EXPECT_EQ(fin.All()->CurrentPeriod()->Count, 0);
    EXPECT_EQ(fin.All()->BasePeriod()->Count, 2);
}

TEST(KernelPeriods, InitialDataFilteredListsThePassingRows)
{
    TFinance fin;
    const std::vector<QStringList> rows = {{DateText(Date(2021, 3, 1)), "N", "1"},
                                           {DateText(Date(2021, 3, 2)), "S", "2"},
                                           {DateText(Date(2021, 3, 3)), "N", "3"}};
    ASSERT_TRUE(LoadTable(fin, Header, rows, "Date", "Amount"));
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{1, 2, 3}));

    TParameter* region = ParameterNamed(fin, "Region");
    TCluster* north = nullptr;
    for (TCluster* cluster : region->ClustersInitial)
        if (cluster->Name == "N")
            north = cluster;
    ASSERT_NE(north, nullptr);
    fin.AddFilter(north);

    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{1, 3}));
    EXPECT_EQ(fin.All()->Count, 2);
}

// The records are laid out in time order once the time axis is built; every list that
// refers to them still names the same rows.
TEST(KernelPeriods, RecordsPlacedInTimeOrderKeepTheirRows)
{
    TFinance fin;
    const std::vector<QStringList> rows = {{DateText(Date(2021, 3, 9)), "N", "9"},
                                           {DateText(Date(2021, 3, 1)), "S", "1"},
                                           {DateText(Date(2021, 3, 5)), "N", "5"},
                                           {DateText(Date(2021, 2, 2)), "S", "2"}};
    ASSERT_TRUE(LoadTable(fin, Header, rows, "Date", "Amount"));

    const TRecordList& byTime = fin.All()->Timons;
    ASSERT_EQ(byTime.size(), 4u);
    for (std::size_t i = 1; i < byTime.size(); ++i) {
        EXPECT_LT(byTime[i - 1]->Time, byTime[i]->Time);
        EXPECT_LT(byTime[i - 1], byTime[i]);
    }
    const std::vector<TTimon*>& entries = fin.Timons();
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->Row, int(i) + 1);
        EXPECT_EQ(entries[i]->Money, rows[i][2].toDouble());
    }
    TParameter* region = ParameterNamed(fin, "Region");
    for (TCluster* cluster : region->ClustersInitial) {
        for (const TTimon* record : cluster->Timons)
            EXPECT_EQ(rows[std::size_t(record->Row - 1)][1], cluster->Name);
    }

    fin.AddFilter(region->Clusters.front());
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{1, 3}));
}

}  // namespace
