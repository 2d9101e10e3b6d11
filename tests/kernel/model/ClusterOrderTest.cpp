#include "ClusterOrder.h"

#include "Cluster.h"
#include "Finance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A whole number below ACount from a generator of a fixed seed.
int Below(std::mt19937& ARandom, int ACount)
{
    return int(ARandom() % unsigned(ACount));
}

// Falling sum, then falling count, as a column shows its clusters.
bool InOrder(const TCluster* ALeft, const TCluster* ARight)
{
    return ALeft->Sum > ARight->Sum || (ALeft->Sum == ARight->Sum && ALeft->Count >= ARight->Count);
}

class ClusterOrderTest : public testing::Test {
protected:
    // Clusters of sums that are doubles (one amount), sums that are not (several amounts added
    // in extended precision, equal in their nearest double), ties in sum and count, negative
    // sums, and clusters that count nothing.
    ClusterOrderTest()
    {
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i) {
            Owned.push_back(std::make_unique<TCluster>(&Fin));
            TCluster& cluster = *Owned.back();
            const int kind = Below(random, 5);
            cluster.Count = kind == 4 ? 0 : 1 + Below(random, 3);
            if (kind == 0)
                cluster.Sum = Below(random, 40) - 10;
            else if (kind == 1)
                cluster.Sum = 1e12L + (long double)(Below(random, 4)) * 1e-6L;
            else if (kind == 2 || kind == 3)
                cluster.Sum = double(Below(random, 100000)) / 100 - 100;
            Clusters.push_back(&cluster);
        }
    }

    // Sorts and checks: the clusters are those given, in order, and the ranks follow them.
    void SortAndCheck(bool AFromScratch)
    {
        const std::vector<TCluster*> before = Clusters;
        std::size_t listed = 0;
        std::vector<TClusterRank> ranks = RanksOf(Clusters, listed);
        SortBySumAndCount(Clusters, ranks, AFromScratch);
        ASSERT_TRUE(std::is_permutation(Clusters.begin(), Clusters.end(), before.begin()));
        for (std::size_t i = 0; i < Clusters.size(); ++i) {
            ASSERT_EQ(ranks[i].Place, i);
            ASSERT_EQ(ranks[i].Count, Clusters[i]->Count);
            if (i > 0) {
                ASSERT_TRUE(InOrder(Clusters[i - 1], Clusters[i])) << i;
            }
        }
    }

    TFinance Fin;
    std::vector<std::unique_ptr<TCluster>> Owned;
    std::vector<TCluster*> Clusters;
};

}  // namespace

TEST_F(ClusterOrderTest, APlainSortOrdersBySumThenCount)
{
    SortAndCheck(true);
}

// A recount changes some sums (a filter leaves most clusters counting nothing) and the order
// is merged from the last one: still ordered, and the clusters that count nothing keep the
// order they had.
TEST_F(ClusterOrderTest, ARecountsOrderKeepsWhatCountsNothingInItsOrder)
{
    SortAndCheck(true);
    std::mt19937 random(11);
    for (TCluster* cluster : Clusters) {
        if (Below(random, 10) < 8) {
            cluster->Count = 0;
            cluster->Sum = 0;
        } else if (Below(random, 2)) {
            cluster->Sum = -cluster->Sum;
        }
    }
    std::vector<TCluster*> nothing;
    for (TCluster* cluster : Clusters) {
        if (cluster->Count == 0 && cluster->Sum == 0)
            nothing.push_back(cluster);
    }
    SortAndCheck(false);
    std::vector<TCluster*> nothingAfter;
    for (TCluster* cluster : Clusters) {
        if (cluster->Count == 0 && cluster->Sum == 0)
            nothingAfter.push_back(cluster);
    }
    EXPECT_EQ(nothingAfter, nothing);

    // The filter removed: every cluster counts again.
    for (TCluster* cluster : Clusters) {
        if (cluster->Count == 0)
            cluster->Count = 1 + Below(random, 3);
    }
    SortAndCheck(false);
}
