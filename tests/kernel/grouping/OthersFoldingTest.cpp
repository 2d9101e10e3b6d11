#include "Cluster.h"
#include "Conversions.h"
#include "KernelModels.h"
#include "Parameter.h"
#include "TestFormats.h"
#include "pvConstants.h"

#include <gtest/gtest.h>

namespace {

struct TFoldCase {
    const char* Title;
    std::vector<int> Counts;      // rows of the clusters "A", "B", ... in turn
    std::vector<double> Amounts;  // the amount of each row of the cluster; empty: no money column
    QStringList Shown;
    int OthersCount;
};

// One column whose clusters A, B, ... hold the given numbers of rows.
TParameter* BuildColumn(THandModel& AModel, const TFoldCase& ACase)
{
    QStringList values;
    for (std::size_t k = 0; k < ACase.Counts.size(); ++k) {
        const QString name(QChar(u'A' + int(k)));
        for (int i = 0; i < ACase.Counts[k]; ++i) {
            AModel.AddRecord(0, ACase.Amounts.empty() ? 0 : ACase.Amounts[k]);
            values << name;
        }
    }
    if (!ACase.Amounts.empty())
        AModel.UseMoney();
    return AModel.AddColumn(QStringLiteral("Letter"), values);
}

class OthersFolding : public testing::TestWithParam<TFoldCase> {};

TEST_P(OthersFolding, ShowsTheLargeClustersAndFoldsTheRest)
{
    const TFoldCase& c = GetParam();
    THandModel model;
    TParameter* column = BuildColumn(model, c);

    model.Recalculate();

    EXPECT_EQ(NamesOf(column->Clusters), c.Shown);
    EXPECT_EQ(column->Others()->Count, c.OthersCount);
    EXPECT_EQ(int(column->Others()->Timons.size()), c.OthersCount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OthersFolding,
    testing::Values(
        // 2 of 80 rows is a share of exactly 0.025, which folds.
        TFoldCase{"ShareOfExactlyTheThresholdFolds", {15, 12, 11, 10, 9, 8, 7, 6, 2}, {},
                  {"A", "B", "C", "D", "E", "F", "G", "H", "Others"}, 2},
        TFoldCase{"SharesAboveTheThresholdStay", {15, 12, 11, 10, 9, 8, 7, 5, 3}, {},
                  {"A", "B", "C", "D", "E", "F", "G", "H", "I"}, 0},
        TFoldCase{"EightClustersNeverFold", {300, 7, 6, 5, 4, 3, 2, 1}, {},
                  {"A", "B", "C", "D", "E", "F", "G", "H"}, 0},
        TFoldCase{"NineClustersFoldTheSmallOnes", {300, 8, 7, 6, 5, 4, 3, 2, 1}, {},
                  {"A", "Others"}, 36},
        // With a money column the share is by sum: one large sale outweighs many small ones.
        TFoldCase{"ByMoneyTheShareIsBySum", {1, 10, 10, 10, 10, 10, 10, 10, 10},
                  {1000, 1, 1, 1, 1, 1, 1, 1, 1}, {"A", "Others"}, 80},
        TFoldCase{"WithoutMoneyTheShareIsByCount", {1, 17, 16, 15, 14, 13, 12, 11, 10}, {},
                  {"B", "C", "D", "E", "F", "G", "H", "I", "Others"}, 1}),
    [](const testing::TestParamInfo<TFoldCase>& AInfo) { return AInfo.param.Title; });

TEST(OthersFoldingDetails, WithoutPassingRowsOnlyOthersIsShownWithACountOfZero)
{
    THandModel model;
    TParameter* column = BuildColumn(model, {"", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, {}, 0});
    model.Recalculate();

    // Two disjoint filters leave no row passing.
    model.Fin.AddFilter(model.ClusterNamed(*column, "A"));
    model.Fin.AddFilter(model.ClusterNamed(*column, "B"));

    EXPECT_EQ(NamesOf(column->Clusters), QStringList{SOthers});
    EXPECT_EQ(column->Others()->Timons.size(), 45u);
    EXPECT_EQ(column->Others()->Count, 0);
}

TEST(OthersFoldingDetails, ClustersAreOrderedBySumThenCount)
{
    THandModel model;
    QStringList values;
    const std::vector<std::pair<QString, std::vector<double>>> rows = {
        {"Low", {1, 1}}, {"High", {50}}, {"Even1", {5, 5}}, {"Even3", {2, 4, 4}}};
    for (const auto& [name, amounts] : rows)
        for (double amount : amounts) {
            model.AddRecord(0, amount);
            values << name;
        }
    model.UseMoney();
    TParameter* column = model.AddColumn("Kind", values);
    model.Recalculate();

    EXPECT_EQ(NamesOf(column->Clusters), (QStringList{"High", "Even3", "Even1", "Low"}));
}

// Without a date column nothing assigns periods, so the test sets them itself.
TEST(OthersFoldingDetails, TrendIndexesPickTheFirstGreatestAndSmallestChange)
{
    THandModel model;
    const std::vector<std::pair<QString, std::vector<TPeriodType>>> rows = {
        {"Flat", {ptBase, ptCurrent}},
        {"Up", {ptCurrent, ptCurrent, ptCurrent, ptBase, ptDefault}},
        {"Down", {ptBase, ptBase, ptDefault, ptDefault}},
        {"UpToo", {ptCurrent, ptCurrent, ptDefault}}};
    QStringList values;
    for (const auto& [name, periods] : rows)
        for (TPeriodType period : periods) {
            model.AddRecord()->Period = period;
            values << name;
        }
    TParameter* column = model.AddColumn("Kind", values);
    model.Recalculate();

    ASSERT_EQ(NamesOf(column->Clusters), (QStringList{"Up", "Down", "UpToo", "Flat"}));
    EXPECT_EQ(column->BestIncreaseIndex, 0);
    EXPECT_EQ(column->WorstDecreaseIndex, 1);
}

TEST(OthersFoldingDetails, EqualChangesLeaveBothTrendIndexesAtZero)
{
    THandModel model;
    for (int i = 0; i < 3; ++i)
        model.AddRecord();
    TParameter* column = model.AddColumn("Kind", {"x", "y", "z"});
    model.Recalculate();

    EXPECT_EQ(column->BestIncreaseIndex, 0);
    EXPECT_EQ(column->WorstDecreaseIndex, 0);
}

QStringList LinesOf(const std::vector<std::unique_ptr<TParamProperty>>& AProperties)
{
    QStringList lines;
    for (const auto& line : AProperties)
        lines << line->Name + " = " + line->Value;
    return lines;
}

TEST(ParameterProperties, LinesInOrderWithMoneyAndEmptyCells)
{
    THandModel model;
    const std::vector<std::pair<QString, double>> rows = {
        {"North", 30}, {"South", 5}, {"North", 10}, {"", 7}, {"West", 1}, {"West", 2}, {"West", 3}};
    QStringList values;
    for (const auto& [name, amount] : rows) {
        model.AddRecord(0, amount);
        values << name;
    }
    model.UseMoney();
    TParameter* column = model.AddColumn("Region", values);
    column->FValues = {1.5, 2.5};
    model.Recalculate();

    EXPECT_EQ(LinesOf(column->GetProperties()),
              (QStringList{"Sum = 4", "Unique values = 3", "Count = 6", "Empty value = 1",
                           "Max Sum = North ($40.00)", "Min Sum = South ($5.00)",
                           "Max Count = West (3)", "Min Count = South (1)"}));
}

TEST(ParameterProperties, WithoutShownClustersOnlyTheCountingLines)
{
    THandModel model;
    TParameter column(&model.Fin);
    model.Recalculate();

    EXPECT_EQ(LinesOf(column.GetProperties()),
              (QStringList{"Unique values = 0", "Count = 0", "Empty value = 0"}));
}

struct TTrendCase {
    const char* Title;
    // The region of each row and its day as days before 17 March 2021, the last date: the
    // current period is 1 to 17 March, the base period 1 to 17 February.
    std::vector<std::pair<QString, int>> Rows;
    QStringList TrendLines;  // the names of the trend lines with their clusters
};

class TrendLines : public testing::TestWithParam<TTrendCase> {};

TEST_P(TrendLines, NameTheBestAndWorstClusterWhenTheirChangeHasASign)
{
    const TTrendCase& c = GetParam();
    const TDateTime lastDate = EncodeDate(2021, 3, 17);
    std::vector<QStringList> rows;
    for (const auto& [region, daysBefore] : c.Rows)
        rows.push_back({DateToStr(lastDate - daysBefore, TestFormats::UnitedStates()), region});
    TFinance fin;
    ASSERT_TRUE(LoadTable(fin, {"Date", "Region"}, rows, "Date", ""));

    QStringList trendLines;
    for (const auto& line : ParameterNamed(fin, "Region")->GetProperties())
        if (line->Name == SBestTrend || line->Name == SWorstTrend)
            trendLines << line->Name + " = " + line->Value.section(u',', 0, 0);
    EXPECT_EQ(trendLines, c.TrendLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrendLines,
    testing::Values(
        // C (3 rows, change 0) is shown first, then A (+2) and B (-1).
        TTrendCase{"RisingAndFalling",
                   {{"C", 66}, {"C", 40}, {"C", 12}, {"A", 15}, {"A", 0}, {"B", 35}},
                   {"Best trend = A", "Worst trend = B"}},
        // B (-2) is shown before A (-1): the best change is negative and still named.
        TTrendCase{"EveryChangeNegative",
                   {{"B", 43}, {"B", 42}, {"B", 41}, {"B", 16}, {"A", 44}, {"A", 43}, {"A", 0}},
                   {"Best trend = A", "Worst trend = B"}},
        TTrendCase{"NoChangeNoLines", {{"B", 40}, {"B", 0}, {"A", 41}, {"A", 15}}, {}}),
    [](const testing::TestParamInfo<TTrendCase>& AInfo) { return AInfo.param.Title; });

}  // namespace
