#include "ModelFixture.h"

#include "Cluster.h"
#include "Parameter.h"
#include "Rates.h"

namespace {

class StatisticsTest : public ModelFixture {
protected:
    StatisticsTest() : Cluster(&Fin) {}

    // Counts as a recalculation would leave them, without the rows behind them.
    void SetCounts(TCluster& ACluster, int ABaseCount, long double ABaseSum, int ACurrentCount,
                   long double ACurrentSum)
    {
        ACluster.BasePeriod()->Count = ABaseCount;
        ACluster.BasePeriod()->Sum = ABaseSum;
        ACluster.CurrentPeriod()->Count = ACurrentCount;
        ACluster.CurrentPeriod()->Sum = ACurrentSum;
    }

    QString Text(TRateType ARateType, bool AIsKMB = false) const
    {
        return Cluster.RateValueAsStrByRateType(ARateType, AIsKMB);
    }

    TCluster Cluster;
};

TEST_F(StatisticsTest, SharesOfAllAtAndAboveOneThousandPercent)
{
    struct Case {
        long double Sum;
        int Count;
        const char* ShareSum;
        const char* ShareCount;
    };
    Fin.All()->Sum = 200;
    Fin.All()->Count = 8;
    for (const Case& c : {Case{50, 2, "25.0%", "25.0%"},
                          Case{2000, 80, "1,000.0%", "1,000.0%"},
                          Case{2000.5L, 81, "∞", "∞"},
                          Case{-30, 0, "-15.0%", "0.0%"}}) {
        Cluster.Sum = c.Sum;
        Cluster.Count = c.Count;
        EXPECT_EQ(Text(rtShareSum), QString::fromUtf8(c.ShareSum)) << double(c.Sum);
        EXPECT_EQ(Text(rtShareCount), QString::fromUtf8(c.ShareCount)) << c.Count;
    }
}

TEST_F(StatisticsTest, ShareWithoutTotalHasNoValueAndReadsZero)
{
    Cluster.Sum = 10;
    EXPECT_TRUE(Cluster.RateValueByRateType(rtShareSum).IsEmpty());
    EXPECT_EQ(Text(rtShareSum), QStringLiteral("0.0%"));
    EXPECT_EQ(Cluster.Share(), 0);
    EXPECT_EQ(Cluster.strShare(), QString());
    // Without a date column the kernel has no period clusters to share against.
    Cluster.BasePeriod()->Count = 3;
    EXPECT_TRUE(Cluster.BasePeriod()->RateValueByRateType(rtShareCount).IsEmpty());
    EXPECT_EQ(Cluster.BasePeriod()->RateValueAsStrByRateType(rtShareCount, false),
              QStringLiteral("0.0%"));
}

TEST_F(StatisticsTest, TrendTexts)
{
    struct Case {
        int BaseCount, CurrentCount;
        long double BaseSum, CurrentSum;
        const char* BySum;
        const char* BySumKMB;
        const char* ByCount;
        const char* ByCountKMB;
    };
    const Case cases[] = {
        // Grown tenfold: exactly 1000 % is still a number.
        {10, 110, 100, 1100, "+$1,000.00 (+1,000.0%)", "+1000 $ (+1,000.0%)",
         "+100 (+1,000.0%)", "+100  (+1,000.0%)"},
        {10, 111, 100, 1101, "+$1,001.00 (+∞)", "+1K $ (+∞)", "+101 (+∞)", "+101  (+∞)"},
        // Grown from nothing.
        {0, 5, 0, 250, "+$250.00 (+∞)", "+250 $ (+∞)", "+5 (+∞)", "+5  (+∞)"},
        // Both periods empty.
        {0, 0, 0, 0, "$0.00 (0.0%)", "0 $ (0.0%)", "0 (0.0%)", "0  (0.0%)"},
        // Shrunk: the negative currency form and no "+".
        {8, 6, 200, 150, "($50.00) (-25.0%)", "-50 $ (-25.0%)", "-2 (-25.0%)", "-2  (-25.0%)"},
        {4, 4, 2000, 14500, "+$12,500.00 (+625.0%)", "+12K $ (+625.0%)", "0 (0.0%)", "0  (0.0%)"},
        // A negative base period (returns): a rise reads as a rise, a fall as a fall.
        {2, 2, -400, 100, "+$500.00 (+125.0%)", "+500 $ (+125.0%)", "0 (0.0%)", "0  (0.0%)"},
        {2, 2, -400, -600, "($200.00) (-50.0%)", "-200 $ (-50.0%)", "0 (0.0%)", "0  (0.0%)"},
    };
    for (const Case& c : cases) {
        SetCounts(Cluster, c.BaseCount, c.BaseSum, c.CurrentCount, c.CurrentSum);
        EXPECT_EQ(Text(rtTrendSumComb), QString::fromUtf8(c.BySum));
        EXPECT_EQ(Text(rtTrendSumComb, true), QString::fromUtf8(c.BySumKMB));
        EXPECT_EQ(Text(rtTrendCountComb), QString::fromUtf8(c.ByCount));
        EXPECT_EQ(Text(rtTrendCountComb, true), QString::fromUtf8(c.ByCountKMB));
    }
}

TEST_F(StatisticsTest, TrendValuesAndSign)
{
    SetCounts(Cluster, 0, 0, 3, 30);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendSumComb).Kind(), TValue::TKind::Integer);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendSumComb).AsExtended(), 12345);
    EXPECT_EQ(Cluster.strSign(), QChar(u'+'));  // by count: no money column
    // Its stand-in is no percentage: written as the grid writes it, while a trend that truly
    // rose 199-fold keeps its number.
    EXPECT_EQ(Cluster.strChange(), QStringLiteral("+∞"));
    SetCounts(Cluster, 1, 10, 200, 30);
    EXPECT_EQ(Cluster.strChange(), QStringLiteral("+1.99E4%"));

    SetCounts(Cluster, 4, 80, 4, 20);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendSumComb).AsExtended(), -75);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendCountComb).AsExtended(), 0);
    EXPECT_EQ(Cluster.strSign(), QChar(0));
    EXPECT_EQ(Cluster.Change(), 0);
    EXPECT_EQ(Cluster.strChange(), QStringLiteral("0%"));

    SetCounts(Cluster, 0, 0, 0, 0);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendCountComb).Kind(), TValue::TKind::Integer);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendCountComb).AsExtended(), 0);
}

TEST_F(StatisticsTest, ChangeAndSignFollowTheMoneyColumn)
{
    TParameter money(&Fin);
    Fin.SetParameterMoney(&money);
    SetCounts(Cluster, 4, 80, 2, 100);
    EXPECT_DOUBLE_EQ(Cluster.Change(), 25);
    EXPECT_EQ(Cluster.strChange(), QStringLiteral("+25%"));
    EXPECT_EQ(Cluster.strSign(), QChar(u'+'));
    Fin.SetParameterMoney(nullptr);
    EXPECT_DOUBLE_EQ(Cluster.Change(), -50);
    EXPECT_EQ(Cluster.strChange(), QStringLiteral("-50%"));
    EXPECT_EQ(Cluster.strSign(), QChar(u'-'));
}

TEST_F(StatisticsTest, ThePeriodClustersShowNoTrendBySum)
{
    for (TTimeType kind : {ttCurPeriod, ttBasePeriod}) {
        TPeriodTimes period(&Fin, kind, 0, 0);
        SetCounts(period, 2, 20, 3, 60);
        EXPECT_EQ(period.RateValueAsStrByRateType(rtTrendSumComb, false), QString());
        EXPECT_EQ(period.RateValueAsStrByRateType(rtTrendSumComb, true), QString());
        EXPECT_EQ(period.RateValueAsStrByRateType(rtTrendCountComb, false),
                  QStringLiteral("+1 (+50.0%)"));
    }
    TPeriodTimes month(&Fin, ttMonth, 0, 0);
    SetCounts(month, 2, 20, 3, 60);
    EXPECT_EQ(month.RateValueAsStrByRateType(rtTrendSumComb, false),
              QStringLiteral("+$40.00 (+200.0%)"));
}

// Counts times 100 overflow 32 bits above 21,474,836 rows.
TEST_F(StatisticsTest, CountsBeyondThirtyTwoBitPercentages)
{
    Fin.All()->Count = 60'000'000;
    Cluster.Count = 30'000'000;
    EXPECT_EQ(Cluster.RateValueByRateType(rtShareCount).AsExtended(), 50);
    EXPECT_EQ(Text(rtShareCount), QStringLiteral("50.0%"));
    EXPECT_DOUBLE_EQ(Cluster.ShareByCount(), 0.5);

    SetCounts(Cluster, 22'000'000, 0, 44'000'000, 0);
    EXPECT_EQ(Cluster.RateValueByRateType(rtTrendCountComb).AsExtended(), 100);
    EXPECT_EQ(Text(rtTrendCountComb), QStringLiteral("+22000000 (+100.0%)"));
    EXPECT_EQ(Text(rtTrendCountComb, true), QStringLiteral("+22M  (+100.0%)"));
}

TEST_F(StatisticsTest, SumCountAndAverageTexts)
{
    Cluster.Count = 0;
    Cluster.Sum = 0;
    EXPECT_EQ(Cluster.RateValueByRateType(rtAverage).Kind(), TValue::TKind::Integer);
    EXPECT_EQ(Text(rtAverage), QStringLiteral("$0.00"));

    Cluster.Count = 1500;
    Cluster.Sum = 1234.5L;
    EXPECT_EQ(Text(rtSum), QStringLiteral("$1,234.50"));
    EXPECT_EQ(Text(rtSum, true), QStringLiteral("1.2K $"));
    EXPECT_EQ(Text(rtCount), QStringLiteral("1500"));
    EXPECT_EQ(Text(rtCount, true), QStringLiteral("1.5K "));
    EXPECT_EQ(Text(rtAverage), QStringLiteral("$0.82"));
    EXPECT_EQ(Cluster.strSum(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(Cluster.strItemCount(), QStringLiteral("1500"));

    Fin.All()->Sum = 3 * 1234.5L;
    EXPECT_EQ(Cluster.strShare(), QStringLiteral("33.3%"));
    EXPECT_DOUBLE_EQ(Cluster.Share(), 1.0 / 3);

    Fin.SetFormat(TestFormats::Germany());
    Cluster.Sum = -1234.5L;
    EXPECT_EQ(Text(rtSum), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(Text(rtSum, true), QStringLiteral("-1,2K €"));

    // The total of a million-row register, to the cent in every long text.
    Cluster.Count = 2;
    Cluster.Sum = 23623827080.34L;
    SetCounts(Cluster, 1, 0, 1, 23623827080.34L);
    EXPECT_EQ(Text(rtSum), QStringLiteral("23.623.827.080,34 €"));
    EXPECT_EQ(Cluster.strSum(), QStringLiteral("23.623.827.080,34 €"));
    EXPECT_EQ(Text(rtAverage), QStringLiteral("11.811.913.540,17 €"));
    EXPECT_EQ(Text(rtTrendSumComb), QStringLiteral("+23.623.827.080,34 € (+∞)"));
}

TEST_F(StatisticsTest, DatesOfTheWholeDataAndOfTheKernelPeriods)
{
    AddRecord(EncodeDate(2024, 1, 5), 1);
    AddRecord(EncodeDate(2024, 3, 15), 1);
    Fin.SetBasePeriodFrom(EncodeDate(2024, 2, 1));
    Fin.SetBasePeriodTo(EncodeDate(2024, 2, 15));
    Fin.SetCurPeriodFrom(EncodeDate(2024, 3, 1));
    Fin.SetCurPeriodTo(EncodeDate(2024, 3, 15));
    EXPECT_EQ(Text(rtDates), QStringLiteral("1/5/2024 - 3/15/2024"));
    EXPECT_EQ(Cluster.BasePeriod()->RateValueAsStrByRateType(rtDates, false),
              QStringLiteral("2/1/2024 - 2/15/2024"));
    // A sub-period shows the kernel's period whatever its owner.
    TPeriodTimes year(&Fin, ttYear, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 15));
    EXPECT_EQ(year.CurrentPeriod()->RateValueAsStrByRateType(rtDates, false),
              QStringLiteral("3/1/2024 - 3/15/2024"));
    EXPECT_TRUE(Cluster.RateValueByRateType(rtDates).IsEmpty());
}

TEST_F(StatisticsTest, RatesByPositionPickTheSubPeriod)
{
    Fin.RatesGrid().InitializeRates();  // no time, no money: Count, Share by Count
    Cluster.Count = 7;
    EXPECT_EQ(Cluster.RateValueByIndex(0).AsExtended(), 7);
    EXPECT_TRUE(Cluster.RateValueByIndex(2).IsEmpty());

    TRate baseCount;
    baseCount.RateType = rtCount;
    baseCount.PeriodType = ptBase;
    Cluster.BasePeriod()->Count = 3;
    EXPECT_EQ(Cluster.RateValueAsStrByRate(baseCount, false), QStringLiteral("3"));
}

}  // namespace
