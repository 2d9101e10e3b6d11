#include "ClusterOrder.h"

#include "Cluster.h"
#include "MemoryAhead.h"
#include "ParallelRun.h"

#include <algorithm>
#include <atomic>

namespace {

// Falling sum, then falling count; the clusters are asked for their sums only where the
// nearest doubles tie and one of them is not the whole sum.
class TRankOrder {
public:
    explicit TRankOrder(const std::vector<TCluster*>& AClusters) : FClusters(AClusters) {}

    bool operator()(const TClusterRank& ALeft, const TClusterRank& ARight) const
    {
        if (ALeft.SumHigh != ARight.SumHigh)
            return ALeft.SumHigh > ARight.SumHigh;
        if (!ALeft.Exact || !ARight.Exact) {
            const long double left = FClusters[ALeft.Place]->Sum;
            const long double right = FClusters[ARight.Place]->Sum;
            if (left != right)
                return left > right;
        }
        return ALeft.Count > ARight.Count;
    }
    // Before the clusters that count nothing: a positive sum, or none with a count.
    bool BeforeNothing(const TClusterRank& ARank) const
    {
        const long double sum = ARank.Exact ? ARank.SumHigh : FClusters[ARank.Place]->Sum;
        return sum > 0 || (sum == 0 && ARank.Count > 0);
    }
    static bool CountsNothing(const TClusterRank& ARank)
    {
        return ARank.Count == 0 && ARank.SumHigh == 0 && ARank.Exact;
    }

private:
    const std::vector<TCluster*>& FClusters;
};

// A stable sort that merges the runs already in order, so a list that is mostly in order is
// sorted in about one pass.
template <typename TIterator, typename TBefore>
void MergeRuns(TIterator AFirst, TIterator ALast, const TBefore& ABefore)
{
    std::vector<TIterator> runs{AFirst};
    for (TIterator it = AFirst; it != ALast; ++it) {
        if (it != AFirst && ABefore(*it, *(it - 1)))
            runs.push_back(it);
    }
    runs.push_back(ALast);
    while (runs.size() > 2) {
        std::vector<TIterator> merged{AFirst};
        for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
            if (i + 2 < runs.size())
                std::inplace_merge(runs[i], runs[i + 1], runs[i + 2], ABefore);
            merged.push_back(runs[std::min(i + 2, runs.size() - 1)]);
        }
        runs = std::move(merged);
    }
}

// Puts each cluster where its rank stands, following the moves cycle by cycle: no second list
// of the clusters, for the order a load makes while its memory is at its highest.
void PlaceByRanksInPlace(std::vector<TCluster*>& AClusters, std::vector<TClusterRank>& ARanks)
{
    std::vector<bool> placed(AClusters.size());
    for (std::size_t start = 0; start < AClusters.size(); ++start) {
        if (placed[start])
            continue;
        TCluster* const held = AClusters[start];
        for (std::size_t to = start;;) {
            placed[to] = true;
            const std::size_t from = ARanks[to].Place;
            ARanks[to].Place = std::uint32_t(to);
            if (from == start) {
                AClusters[to] = held;
                break;
            }
            AClusters[to] = AClusters[from];
            to = from;
        }
    }
}

// Puts each cluster where its rank stands, read in the order of the ranks: a merged order
// takes its clusters in runs of rising places, which a walk through memory in sequence serves.
void PlaceByRanks(std::vector<TCluster*>& AClusters, std::vector<TClusterRank>& ARanks)
{
    std::vector<TCluster*> placed(AClusters.size());
    for (std::size_t i = 0; i < ARanks.size(); ++i) {
        placed[i] = AClusters[ARanks[i].Place];
        ARanks[i].Place = std::uint32_t(i);
    }
    AClusters = std::move(placed);
}

}  // namespace

TClusterRank RankOf(const TCluster& ACluster, std::size_t APlace)
{
    const double high = double(ACluster.Sum);
    return {high, ACluster.Count, std::uint32_t(APlace), high == ACluster.Sum, ACluster.Timons.size() == 1};
}

std::vector<TClusterRank> RanksOf(const std::vector<TCluster*>& AClusters, std::size_t& AListed)
{
    std::vector<TClusterRank> ranks(AClusters.size());
    std::atomic<std::size_t> listed = 0;
    ParallelForParts(AClusters.size(), [&](std::size_t AFrom, std::size_t ATo) {
        std::size_t partListed = 0;
        for (std::size_t i = AFrom; i < ATo; ++i) {
            if (i + ItemsAhead < ATo)
                __builtin_prefetch(AClusters[i + ItemsAhead]);
            ranks[i] = RankOf(*AClusters[i], i);
            partListed += AClusters[i]->Timons.size();
        }
        listed += partListed;
    });
    AListed = listed;
    return ranks;
}

void SortBySumAndCount(std::vector<TCluster*>& AClusters, std::vector<TClusterRank>& ARanks, bool AFromScratch)
{
    const TRankOrder before(AClusters);
    if (AFromScratch) {
        std::sort(ARanks.begin(), ARanks.end(), before);
        PlaceByRanksInPlace(AClusters, ARanks);
    } else {
        // Under a filter most clusters of a column of many values count nothing: they keep
        // their order and go where nothing counts, between the positive and the negative sums.
        const auto counting = std::stable_partition(ARanks.begin(), ARanks.end(), [](const TClusterRank& ARank) {
            return !TRankOrder::CountsNothing(ARank);
        });
        MergeRuns(ARanks.begin(), counting, before);
        const auto place = std::partition_point(ARanks.begin(), counting,
                                                [&before](const TClusterRank& ARank) { return before.BeforeNothing(ARank); });
        std::rotate(place, counting, ARanks.end());
        PlaceByRanks(AClusters, ARanks);
    }
}
