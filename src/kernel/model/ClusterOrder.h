#pragma once

#include <cstdint>
#include <vector>

class TCluster;

// What orders a column's clusters, read once from each cluster: its sum (as the nearest
// double and the exact rest, so that comparing them compares the extended sums), its count and
// its place in the list it was read from.
struct TClusterRank {
    double SumHigh;
    double SumLow;
    int Count;
    std::uint32_t Place;

    long double Sum() const { return (long double)SumHigh + SumLow; }
};

std::vector<TClusterRank> RanksOf(const std::vector<TCluster*>& AClusters);

// Orders ranks by falling sum, then falling count; ranks equal in both keep no defined order.
// AFromScratch: their order holds nothing of that (the loader's order by name), and a plain
// sort serves best. Otherwise their order is the last one, which a recount mostly leaves
// standing: the ranks that count nothing are set aside and the rest merged run by run, which
// costs about one pass where little has changed.
void SortBySumAndCount(std::vector<TClusterRank>& ARanks, bool AFromScratch);
