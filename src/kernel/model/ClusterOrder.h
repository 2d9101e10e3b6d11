#pragma once

#include <cstdint>
#include <vector>

class TCluster;

// What orders a column's clusters, read once from each cluster into a list that the sort can
// walk without reaching into the clusters: the sum as its nearest double (and whether that is
// the whole sum, as it is for a cluster of one record), the count, whether the cluster lists a
// single record, and its place in the list it was read from.
struct TClusterRank {
    double SumHigh;
    int Count;
    std::uint32_t Place : 30;
    std::uint32_t Exact : 1;
    std::uint32_t Single : 1;
};

// The rank of a cluster at APlace.
TClusterRank RankOf(const TCluster& ACluster, std::size_t APlace);
// The clusters' ranks in their order; AListed gets the number of records they list.
std::vector<TClusterRank> RanksOf(const std::vector<TCluster*>& AClusters, std::size_t& AListed);

// Orders a column's clusters and their ranks by falling sum, then falling count; clusters
// equal in both keep no defined order. AFromScratch: their order holds nothing of that (the
// loader's order by name), and a plain sort serves best. Otherwise their order is the last one,
// which a recount mostly leaves standing: the clusters that count nothing are set aside and the
// rest merged run by run, which costs about one pass where little has changed.
void SortBySumAndCount(std::vector<TCluster*>& AClusters, std::vector<TClusterRank>& ARanks, bool AFromScratch);
