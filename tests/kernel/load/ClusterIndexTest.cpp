#include "ClusterIndex.h"
#include "Cluster.h"
#include "Finance.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class ClusterIndexTest : public testing::Test {
protected:
    TCluster* NewCluster()
    {
        Owned.push_back(std::make_unique<TCluster>(&Fin));
        return Owned.back().get();
    }

    TFinance Fin;
    std::vector<std::unique_ptr<TCluster>> Owned;
    TClusterIndex Index;
};

}  // namespace

TEST_F(ClusterIndexTest, FindsTextsWithoutRegardToCaseAndKeepsTheFirst)
{
    TCluster* north = NewCluster();
    TCluster* empty = NewCluster();
    TCluster* street = NewCluster();
    Index.Add("North", north);
    Index.Add("NORTH", NewCluster());
    Index.Add("", empty);
    Index.Add("Straße", street);
    EXPECT_EQ(Index.Count(), 3);
    EXPECT_EQ(Index.Find(u"north"), north);
    EXPECT_EQ(Index.Find(u"nOrTh"), north);
    EXPECT_EQ(Index.Find(u""), empty);
    EXPECT_EQ(Index.Find(u"STRASSE"), nullptr);  // one character to one, as the sort compares
    EXPECT_EQ(Index.Find(u"STRAßE"), street);
    EXPECT_EQ(Index.Find(u"Nort"), nullptr);
    EXPECT_EQ(Index.Find(u"North "), nullptr);
}

TEST_F(ClusterIndexTest, ListsItsClustersInSortedCaseInsensitiveOrder)
{
    const QStringList texts = {"beta", "Alpha", "", "gamma", "ALPHA", "Beta2", "ärger", "10", "9"};
    std::map<QString, TCluster*> byText;
    for (const QString& text : texts) {
        TCluster* cluster = NewCluster();
        cluster->Name = text;
        Index.Add(text, cluster);
    }
    QStringList sorted;
    for (const TCluster* cluster : Index.SortedClusters())
        sorted << cluster->Name;
    EXPECT_EQ(sorted, (QStringList{"", "10", "9", "Alpha", "beta", "Beta2", "gamma", "ärger"}));
    EXPECT_EQ(Index.Clusters().size(), 8u);
}

TEST_F(ClusterIndexTest, StaysRightAsItGrowsAndAfterClear)
{
    std::vector<TCluster*> clusters;
    for (int i = 0; i < 5000; ++i) {
        clusters.push_back(NewCluster());
        Index.Add(QStringLiteral("Value %1").arg(i), clusters.back());
    }
    EXPECT_EQ(Index.Count(), 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(Index.Find(QStringLiteral("VALUE %1").arg(i)), clusters[i]);
    EXPECT_EQ(Index.Find(u"Value 5000"), nullptr);
    Index.Clear();
    EXPECT_EQ(Index.Count(), 0);
    EXPECT_EQ(Index.Find(u"Value 1"), nullptr);
    Index.Add("Value 1", clusters[0]);
    EXPECT_EQ(Index.Find(u"value 1"), clusters[0]);
}
