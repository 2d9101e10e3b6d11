#include "Cluster.h"
#include "KernelModels.h"
#include "Parameter.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TGroupingCase {
    const char* Title;
    std::vector<std::optional<double>> Cells;  // one per record; nullopt for an empty cell
    QStringList Names;
    std::vector<int> Counts;
    bool Normalized;
};

std::vector<std::optional<double>> Numbers(std::initializer_list<double> AValues)
{
    return {AValues.begin(), AValues.end()};
}

std::vector<std::optional<double>> OneTo(int ALast)
{
    std::vector<std::optional<double>> values;
    for (int i = 1; i <= ALast; ++i)
        values.emplace_back(i);
    return values;
}

// A numeric column over one record per cell, its numbers collected as the loader does.
void Collect(THandModel& AModel, TParameter& AColumn, const std::vector<std::optional<double>>& ACells)
{
    for (const auto& cell : ACells) {
        TTimon* record = AModel.AddRecord();
        if (!cell)
            continue;
        AColumn.FValues.push_back(*cell);
        AColumn.FValueRecords.push_back(record);
    }
    AColumn.IsNumerical = true;
}

std::vector<int> CountsOf(const std::vector<TCluster*>& AClusters)
{
    std::vector<int> counts;
    for (const TCluster* cluster : AClusters)
        counts.push_back(int(cluster->Timons.size()));
    return counts;
}

class NumericGrouping : public testing::TestWithParam<TGroupingCase> {};

TEST_P(NumericGrouping, MakesTheClustersOfTheValuesOrRanges)
{
    const TGroupingCase& c = GetParam();
    THandModel model;
    TParameter column(&model.Fin);
    Collect(model, column, c.Cells);

    column.GroupNumericValues();

    EXPECT_EQ(NamesOf(column.ClustersInitial), c.Names);
    EXPECT_EQ(CountsOf(column.ClustersInitial), c.Counts);
    EXPECT_EQ(column.IsNormalized, c.Normalized);
}

std::vector<std::optional<double>> TenOnesThenTwoToEight()
{
    std::vector<std::optional<double>> values(10, 1.0);
    for (int i = 2; i <= 8; ++i)
        values.emplace_back(i);
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericGrouping,
    testing::Values(
        TGroupingCase{"OneToHundred", OneTo(100),
                      {"1 - 15", ">15 - 29", ">29 - 43", ">43 - 57", ">57 - 71", ">71 - 85",
                       ">85 - 99", ">99 - 100"},
                      {15, 14, 14, 14, 14, 14, 14, 1}, true},
        TGroupingCase{"TenOnesThenTwoToEight", TenOnesThenTwoToEight(),
                      {"1 - 1", ">1 - 2", ">2 - 4", ">4 - 6", ">6 - 8"}, {10, 1, 2, 2, 2}, true},
        TGroupingCase{"FiveDistinctValues", Numbers({5, 3, 5, 3, 9, 1, 1, 2}),
                      {"1", "2", "3", "5", "9"}, {2, 1, 2, 2, 1}, false},
        TGroupingCase{"SevenDistinctValues", Numbers({0.5, 7, 2, 3, 4, 5, 6, 2}),
                      {"0.5", "2", "3", "4", "5", "6", "7"}, {1, 2, 1, 1, 1, 1, 1}, false},
        TGroupingCase{"EightDistinctValues", OneTo(8),
                      {"1 - 2", ">2 - 3", ">3 - 4", ">4 - 5", ">5 - 6", ">6 - 7", ">7 - 8"},
                      {2, 1, 1, 1, 1, 1, 1}, true},
        TGroupingCase{"EmptyCellsJoinNoCluster", {1.0, std::nullopt, 2.0, std::nullopt, 1.0},
                      {"1", "2"}, {2, 1}, false},
        TGroupingCase{"NoNumberAtAll", {std::nullopt, std::nullopt}, {}, {}, false}),
    [](const testing::TestParamInfo<TGroupingCase>& AInfo) { return AInfo.param.Title; });

TEST(NumericGroupingDetails, RowsAfterAnEmptyCellKeepTheirOwnValues)
{
    THandModel model;
    TParameter column(&model.Fin);
    Collect(model, column, {3.0, std::nullopt, 9.0});
    column.GroupNumericValues();

    const TRecordList& records = model.Fin.All()->Timons;
    ASSERT_EQ(column.ClustersInitial.size(), 2u);
    EXPECT_EQ(column.ClustersInitial[0]->Timons, std::vector<TTimon*>{records[0]});
    EXPECT_EQ(column.ClustersInitial[1]->Timons, std::vector<TTimon*>{records[2]});
    for (TCluster* cluster : column.ClustersInitial)
        EXPECT_EQ(cluster->Parameter, &column);
}

TEST(NumericGroupingDetails, ClusterByValueFindsTheRangeAfterEmptyRangesAreRemoved)
{
    THandModel model;
    TParameter column(&model.Fin);
    Collect(model, column, TenOnesThenTwoToEight());
    column.GroupNumericValues();

    ASSERT_EQ(column.ClustersInitial.size(), 5u);
    EXPECT_EQ(column.ClusterByValue(1), column.ClustersInitial[0]);
    EXPECT_EQ(column.ClusterByValue(1.5), column.ClustersInitial[1]);
    EXPECT_EQ(column.ClusterByValue(3), column.ClustersInitial[2]);
    EXPECT_EQ(column.ClusterByValue(8), column.ClustersInitial[4]);
    EXPECT_EQ(column.ClusterByValue(8.5), nullptr);
}

TEST(NumericGroupingDetails, ADestroyedValueClusterLeavesTheOthersFoundByTheirValues)
{
    THandModel model;
    TParameter column(&model.Fin);
    Collect(model, column, Numbers({1, 2, 3}));
    column.GroupNumericValues();
    ASSERT_EQ(column.ClustersInitial.size(), 3u);
    TCluster* three = column.ClustersInitial[2];

    TCluster* two = column.ClustersInitial[1];
    std::erase(column.ClustersInitial, two);
    column.DestroyCluster(two);

    EXPECT_EQ(NamesOf(column.ClustersInitial), (QStringList{"1", "3"}));
    EXPECT_EQ(column.ClusterByValue(2), nullptr);
    EXPECT_EQ(column.ClusterByValue(3), three);
}

TEST(NumericGroupingDetails, NamesUseTheRegionalDecimalSeparator)
{
    THandModel model;
    model.Fin.SetFormat(TestFormats::Germany());
    TParameter column(&model.Fin);
    Collect(model, column, Numbers({1.5, 2.25}));
    column.GroupNumericValues();

    EXPECT_EQ(NamesOf(column.ClustersInitial), (QStringList{"1,5", "2,25"}));
}

TEST(NumericGroupingDetails, ReplacesTheTextClustersOfTheColumn)
{
    THandModel model;
    TParameter column(&model.Fin);
    Collect(model, column, Numbers({4, 4}));
    TCluster* text = column.NewCluster(QStringLiteral("4"));
    column.ClustersInitial.push_back(text);

    column.GroupNumericValues();

    ASSERT_EQ(column.ClustersInitial.size(), 1u);
    EXPECT_EQ(column.ClustersInitial[0]->Timons.size(), 2u);
    EXPECT_EQ(column.LastCluster, nullptr);
}

}  // namespace
