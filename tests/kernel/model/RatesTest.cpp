#include "ModelFixture.h"

#include "Parameter.h"
#include "Rates.h"

#include <QStringList>

namespace {

struct Catalogue {
    bool IsTimeUsed;
    bool IsMoneyUsed;
    // Per rate: its name, then its default switch in FullPivot and in FastPivot ("+" on).
    QStringList Rates;
};

class RatesTest : public ModelFixture, public testing::WithParamInterface<Catalogue> {
protected:
    TParameter Time{&Fin};
    TParameter Money{&Fin};
};

TEST_P(RatesTest, CatalogueWithDefaultSwitches)
{
    const Catalogue& expected = GetParam();
    Fin.SetParameterTime(expected.IsTimeUsed ? &Time : nullptr);
    Fin.SetParameterMoney(expected.IsMoneyUsed ? &Money : nullptr);
    TRatesGrid& grid = Fin.RatesGrid();
    grid.InitializeRates();

    QStringList full;
    for (const auto& rate : grid.FullPivot.Rates) {
        const int position = int(full.size());
        const TRate& fast = *grid.FastPivot.Rates[position];
        full << rate->Name + u' ' + (rate->Valid ? u'+' : u'-') + (fast.Valid ? u'+' : u'-');
    }
    EXPECT_EQ(full, expected.Rates);

    ASSERT_EQ(grid.List().size(), 4u);
    for (int index = 0; index < 4; ++index) {
        const TRatesArray& array = *grid.List()[index];
        ASSERT_EQ(array.Count(), grid.FullPivot.Count());
        for (int position = 0; position < array.Count(); ++position) {
            const TRate& rate = *array.Rates[position];
            EXPECT_EQ(rate.Index, index);
            EXPECT_EQ(rate.Name, grid.FullPivot.Rates[position]->Name);
            EXPECT_EQ(rate.RateType, grid.RateTypeByIndex(position));
            EXPECT_EQ(rate.PeriodType, grid.RatePeriodByIndex(position));
            if (index >= 2) {
                EXPECT_TRUE(rate.Valid) << array.Name.toStdString() << ' ' << position;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TimeAndMoney, RatesTest,
    testing::Values(
        Catalogue{true, true,
                  {"Dates --", "Sum ++", "Count ++", "Average -+", "Share by Sum -+",
                   "Share by Count -+", "Trend by sum ++", "Trend by count -+",
                   "Dates, Base period --", "Sum, Base period -+", "Count, Base period -+",
                   "Average, Base period -+", "Share by Sum, Base period -+",
                   "Share by Count, Base period -+", "Dates, Current period --",
                   "Sum, Current period -+", "Count, Current period -+",
                   "Average, Current period -+", "Share by Sum, Current period -+",
                   "Share by Count, Current period -+"}},
        Catalogue{true, false,
                  {"Dates --", "Count ++", "Share by Count -+", "Trend by count ++",
                   "Dates, Base period --", "Count, Base period -+",
                   "Share by Count, Base period -+", "Dates, Current period --",
                   "Count, Current period -+", "Share by Count, Current period -+"}},
        Catalogue{false, true,
                  {"Sum ++", "Count ++", "Average -+", "Share by Sum -+", "Share by Count -+"}},
        Catalogue{false, false, {"Count ++", "Share by Count -+"}}));

TEST_F(ModelFixture, RateNamesFollowTheTextTable)
{
    TParameter time(&Fin);
    Fin.SetParameterTime(&time);
    SBasePeriod = QStringLiteral("Basis");
    SCount = QStringLiteral("Anzahl");
    TRatesGrid& grid = Fin.RatesGrid();
    grid.InitializeRates();
    // Count is the second rate of each period without a money column.
    EXPECT_EQ(grid.FullPivot.Rates[5]->Name, QStringLiteral("Anzahl, Basis"));
    EXPECT_EQ(grid.RateNameByIndex(5), QStringLiteral("Basis Anzahl"));
    EXPECT_EQ(grid.RateNameByIndex(8), QStringLiteral("Current period Anzahl"));
    EXPECT_EQ(grid.RateNameByIndex(1), QStringLiteral("Anzahl"));
    EXPECT_EQ(TRatesGrid::RateToString(rtTrendSumComb), QStringLiteral("Trend by sum"));
    EXPECT_EQ(grid.RateNameByIndex(10), QString());
}

TEST_F(ModelFixture, InitializeRatesRestoresTheDefaults)
{
    TRatesGrid& grid = Fin.RatesGrid();
    grid.InitializeRates();
    grid.FullPivot.Rates[1]->Valid = true;
    grid.Report.Rates[0]->Valid = false;
    grid.InitializeRates();
    EXPECT_FALSE(grid.FullPivot.Rates[1]->Valid);
    EXPECT_TRUE(grid.Report.Rates[0]->Valid);
    EXPECT_EQ(grid.Report.Count(), 2);
}

}  // namespace
