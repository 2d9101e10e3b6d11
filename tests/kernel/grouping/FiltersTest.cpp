#include "Cluster.h"
#include "Conversions.h"
#include "KernelModels.h"
#include "Parameter.h"
#include "TestFormats.h"
#include "pvConstants.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Six rows over two columns, no date column.
class Filters : public testing::Test {
protected:
    void SetUp() override
    {
        for (double amount : {1, 2, 4, 8, 16, 32})
            model.AddRecord(0, amount);
        region = model.AddColumn("Region", {"North-East", "South", "Far north", "West", "South",
                                            "North-East"});
        product = model.AddColumn("Product", {"a", "b", "b", "a", "a", "b"});
        model.UseMoney();
        model.Recalculate();
    }

    TCluster* Region(const QString& AName) const { return model.ClusterNamed(*region, AName); }
    TCluster* Product(const QString& AName) const { return model.ClusterNamed(*product, AName); }

    THandModel model;
    TParameter* region = nullptr;
    TParameter* product = nullptr;
};

TEST_F(Filters, StackedFiltersPassOnlyRowsInAllOfThemAndRemovalRestores)
{
    TFinance& fin = model.Fin;
    fin.AddFilter(Region("South"));
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{2, 5}));
    EXPECT_EQ(Product("a")->Count, 1);
    EXPECT_EQ(Product("b")->Count, 1);

    fin.AddFilter(Product("a"));
    EXPECT_EQ(fin.Filters().size(), 3u);
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{5}));
    EXPECT_EQ(Region("South")->Count, 1);
    EXPECT_EQ(Region("South")->Sum, 16);
    EXPECT_EQ(Region("West")->Count, 0);

    fin.DeleteFiltersFrom(2);
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{2, 5}));

    fin.DeleteFiltersFrom(1);
    EXPECT_EQ(fin.Filters(), std::vector<TCluster*>{fin.All()});
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(model.FilterCounts(), std::vector<int>(6, 1));
    EXPECT_EQ(Product("a")->Count, 3);
    // Without a date column All keeps its counts of the load.
    EXPECT_EQ(fin.All()->Count, 6);
}

TEST_F(Filters, DeletingBeyondTheLastFilterChangesNothing)
{
    model.Fin.AddFilter(Region("South"));
    model.Fin.DeleteFiltersFrom(5);
    EXPECT_EQ(model.Fin.Filters().size(), 2u);
    EXPECT_EQ(model.FilterCounts(), (std::vector<int>{1, 2, 1, 1, 2, 1}));
}

TEST_F(Filters, AClusterListingARecordTwiceCountsItOnce)
{
    TCluster* south = Region("South");
    // A record continued by a later row of the same value is listed twice.
    south->Timons.push_back(south->Timons.front());
    model.Fin.AddFilter(south);
    model.Fin.AddFilter(Product("b"));

    // Record 5 is South but not b, so it fails the filters.
    EXPECT_EQ(model.FilterCounts(), (std::vector<int>{1, 3, 2, 1, 2, 2}));
    EXPECT_EQ(model.Fin.InitialDataFiltered(), (std::vector<int>{2}));
    model.Fin.DeleteFiltersFrom(1);
    EXPECT_EQ(model.FilterCounts(), std::vector<int>(6, 1));
}

TEST_F(Filters, SearchIsCaseInsensitiveAndMatchesAnywhere)
{
    TFinance& fin = model.Fin;
    TCluster* found = fin.SetSearchCluster("north", nullptr);
    ASSERT_EQ(found, fin.SearchCluster());
    EXPECT_EQ(found->Name, "north");
    EXPECT_EQ(found->Parameter, region);
    EXPECT_EQ(found->Count, 3);
    EXPECT_TRUE(region->IsSearchFiltered);
    EXPECT_EQ(region->ClustersInitial.back(), found);

    fin.AddFilter(found);
    EXPECT_EQ(region->Clusters, std::vector<TCluster*>{found});
    EXPECT_EQ(region->BestIncreaseIndex, 0);
    EXPECT_EQ(fin.InitialDataFiltered(), (std::vector<int>{1, 3, 6}));
}

TEST_F(Filters, RemovingTheSearchFilterDetachesTheSearch)
{
    TFinance& fin = model.Fin;
    fin.AddFilter(fin.SetSearchCluster("NORTH", region));
    fin.DeleteFiltersFrom(1);

    EXPECT_FALSE(region->IsSearchFiltered);
    EXPECT_EQ(std::count(region->ClustersInitial.begin(), region->ClustersInitial.end(),
                         fin.SearchCluster()),
              0);
    EXPECT_EQ(fin.SearchCluster()->Parameter, nullptr);
    EXPECT_TRUE(fin.SearchCluster()->Timons.empty());
    EXPECT_EQ(region->Clusters.size(), 4u);
    EXPECT_EQ(model.FilterCounts(), std::vector<int>(6, 1));
}

TEST_F(Filters, ASearchWithoutMatchFindsNothing)
{
    TFinance& fin = model.Fin;
    EXPECT_EQ(fin.SetSearchCluster("zzz", nullptr), nullptr);
    EXPECT_EQ(fin.SetSearchCluster("zzz", product), nullptr);
    EXPECT_EQ(fin.SetSearchCluster("", nullptr), nullptr);
    EXPECT_FALSE(region->IsSearchFiltered);
    EXPECT_FALSE(product->IsSearchFiltered);
    EXPECT_TRUE(fin.SearchCluster()->Timons.empty());
    EXPECT_EQ(fin.SearchCluster()->Parameter, nullptr);
    EXPECT_EQ(region->ClustersInitial.size(), 4u);
}

TEST_F(Filters, ASearchInRowsThatFailTheFiltersHasRowsButNoCount)
{
    TFinance& fin = model.Fin;
    fin.AddFilter(Region("South"));
    TCluster* found = fin.SetSearchCluster("north", region);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Timons.size(), 3u);
    EXPECT_EQ(found->Count, 0);
}

TEST_F(Filters, AnEmptySearchUndoesTheSearch)
{
    TFinance& fin = model.Fin;
    ASSERT_NE(fin.SetSearchCluster("b", product), nullptr);
    EXPECT_EQ(fin.SetSearchCluster("", nullptr), nullptr);
    EXPECT_FALSE(product->IsSearchFiltered);
    EXPECT_EQ(product->ClustersInitial.size(), 2u);
}

// Others is rebuilt by every recalculation; as a filter it keeps the rows it had when it
// was applied, and removing it takes back exactly those.
TEST(OthersFilter, RemovingOthersRestoresEveryRecordAfterOthersWasRebuilt)
{
    THandModel model;
    QStringList letters;
    QStringList halves;
    const std::vector<std::pair<QString, int>> counts = {{"A", 20}, {"B", 20}, {"C", 1}, {"D", 1},
                                                         {"E", 1},  {"F", 1},  {"G", 1}, {"H", 1},
                                                         {"I", 1}};
    for (const auto& [letter, count] : counts)
        for (int i = 0; i < count; ++i) {
            model.AddRecord();
            letters << letter;
            halves << (letter == "B" ? "second" : "first");
        }
    TParameter* letter = model.AddColumn("Letter", letters);
    TParameter* half = model.AddColumn("Half", halves);
    model.Recalculate();
    TCluster* others = letter->Others();
    ASSERT_EQ(others->Timons.size(), 7u);
    const std::vector<int> before = model.FilterCounts();

    model.Fin.AddFilter(others);
    const std::vector<int> withOthers = model.FilterCounts();
    EXPECT_EQ(std::count(withOthers.begin(), withOthers.end(), 2), 7);
    // Under the filter the shares of A and B fall to 0 (All keeps its count), so Others now
    // holds every row.
    EXPECT_EQ(others->Timons.size(), 47u);

    model.Fin.AddFilter(model.ClusterNamed(*half, "first"));
    model.Fin.DeleteFiltersFrom(2);
    EXPECT_EQ(model.FilterCounts(), withOthers);

    model.Fin.DeleteFiltersFrom(1);
    EXPECT_EQ(model.FilterCounts(), before);
    EXPECT_EQ(model.ClusterNamed(*letter, "A")->Count, 20);
    EXPECT_EQ(NamesOf(letter->Clusters), (QStringList{"A", "B", SOthers}));
}

TEST(TimeColumnSearch, TheTimeColumnIsSearchedFirst)
{
    TFinance fin;
    const QStringList header = {"Date", "Region"};
    const FormatSettings format = TestFormats::UnitedStates();
    ASSERT_TRUE(LoadTable(fin, header,
                          {{DateToStr(EncodeDate(2021, 3, 1), format), "Alma"},
                           {DateToStr(EncodeDate(2021, 3, 2), format), "Bree"}},
                          "Date", ""));
    TCluster* found = fin.SetSearchCluster("al", nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parameter, fin.ParameterTime());
    // "All" matches, listing every record once more.
    EXPECT_EQ(found->Timons.size(), 2u);
}

// A model large enough for the columns to be recounted on several threads.
TEST(LargeModel, CountsAndFiltersAgreeWithTheirRows)
{
    THandModel model;
    const int records = 60000;
    QStringList thirds;
    QStringList thousandths;
    for (int i = 0; i < records; ++i) {
        model.AddRecord(0, i % 2);
        thirds << QString::number(i % 3);
        thousandths << QString::number(i % 1000);
    }
    TParameter* third = model.AddColumn("Third", thirds);
    TParameter* thousandth = model.AddColumn("Thousandth", thousandths);
    model.UseMoney();
    model.Recalculate();
    EXPECT_EQ(NamesOf(thousandth->Clusters), QStringList{SOthers});
    EXPECT_EQ(thousandth->Others()->Count, records);

    model.Fin.AddFilter(model.ClusterNamed(*third, "0"));
    EXPECT_EQ(model.ClusterNamed(*third, "0")->Count, records / 3);
    EXPECT_EQ(model.ClusterNamed(*third, "1")->Count, 0);
    EXPECT_EQ(thousandth->Others()->Count, records / 3);
    EXPECT_EQ(thousandth->Others()->Sum, records / 6);
    EXPECT_EQ(model.Fin.InitialDataFiltered().size(), std::size_t(records / 3));

    model.Fin.AddFilter(thousandth->Others());
    model.Fin.DeleteFiltersFrom(1);
    EXPECT_EQ(model.FilterCounts(), std::vector<int>(records, 1));
    EXPECT_EQ(thousandth->Others()->Count, records);
}

}  // namespace
