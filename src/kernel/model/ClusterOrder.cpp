#include "ClusterOrder.h"

#include "Cluster.h"

#include <algorithm>

namespace {

// Falling sum, then falling count.
bool Before(const TClusterRank& ALeft, const TClusterRank& ARight)
{
    if (ALeft.SumHigh != ARight.SumHigh)
        return ALeft.SumHigh > ARight.SumHigh;
    if (ALeft.SumLow != ARight.SumLow)
        return ALeft.SumLow > ARight.SumLow;
    return ALeft.Count > ARight.Count;
}

bool CountsNothing(const TClusterRank& ARank)
{
    return ARank.Count == 0 && ARank.SumHigh == 0 && ARank.SumLow == 0;
}

// A stable sort that merges the runs already in order, so a list that is mostly in order is
// sorted in about one pass.
template <typename TIterator>
void MergeRuns(TIterator AFirst, TIterator ALast)
{
    std::vector<TIterator> runs{AFirst};
    for (TIterator it = AFirst; it != ALast; ++it) {
        if (it != AFirst && Before(*it, *(it - 1)))
            runs.push_back(it);
    }
    runs.push_back(ALast);
    while (runs.size() > 2) {
        std::vector<TIterator> merged{AFirst};
        for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
            if (i + 2 < runs.size())
                std::inplace_merge(runs[i], runs[i + 1], runs[i + 2], Before);
            merged.push_back(runs[std::min(i + 2, runs.size() - 1)]);
        }
        runs = std::move(merged);
    }
}

}  // namespace

std::vector<TClusterRank> RanksOf(const std::vector<TCluster*>& AClusters)
{
    std::vector<TClusterRank> ranks(AClusters.size());
    for (std::size_t i = 0; i < AClusters.size(); ++i) {
        const TCluster& cluster = *AClusters[i];
        const double high = double(cluster.Sum);
        ranks[i] = {high, double(cluster.Sum - high), cluster.Count, std::uint32_t(i)};
    }
    return ranks;
}

void SortBySumAndCount(std::vector<TClusterRank>& ARanks, bool AFromScratch)
{
    if (AFromScratch) {
        std::sort(ARanks.begin(), ARanks.end(), Before);
        return;
    }
    // Under a filter most clusters of a column of many values count nothing: they keep their
    // order and go where nothing counts, between the positive and the negative sums.
    const auto counting = std::stable_partition(ARanks.begin(), ARanks.end(),
                                                [](const TClusterRank& ARank) { return !CountsNothing(ARank); });
    MergeRuns(ARanks.begin(), counting);
    const TClusterRank nothing{0, 0, 0, 0};
    const auto place = std::partition_point(ARanks.begin(), counting,
                                            [&nothing](const TClusterRank& ARank) { return Before(ARank, nothing); });
    std::rotate(place, counting, ARanks.end());
}
