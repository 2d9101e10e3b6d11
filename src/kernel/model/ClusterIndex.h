#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

class TCluster;

// A column's value index: one cluster per distinct cell text, compared without regard to
// letter case, answering in constant time on average and listing its clusters in sorted,
// case-insensitive order. It refers to clusters; their owner is the column.
class TClusterIndex {
public:
    TCluster* Find(QStringView AText) const;
    // Adds a text with its cluster; a text already there, in any letter case, keeps its
    // first cluster.
    void Add(const QString& AText, TCluster* ACluster);
    int Count() const { return int(FEntries.size()); }
    // The clusters in the sorted order of their texts.
    std::vector<TCluster*> SortedClusters() const;
    // Every cluster of the index, in no particular order.
    std::vector<TCluster*> Clusters() const;
    void Clear();

private:
    static constexpr std::int32_t FreeSlot = -1;

    // The slot of AText in FSlots: the one holding its entry, or the free one where it belongs.
    std::size_t SlotOf(QStringView AText, std::size_t AHash) const;
    void Grow();

    std::vector<std::pair<QString, TCluster*>> FEntries;
    // Open addressing over FEntries: each slot holds an entry index or FreeSlot; the size is a
    // power of two kept at least twice the entry count.
    std::vector<std::int32_t> FSlots;
    std::vector<std::size_t> FHashes;
};
