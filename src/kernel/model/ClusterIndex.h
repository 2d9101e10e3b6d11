#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

class TCluster;

// A column's value index: its clusters by name, compared without regard to letter case,
// answering in constant time on average and listing its clusters in sorted, case-insensitive
// order. It refers to clusters; their owner is the column.
class TClusterIndex {
public:
    TCluster* Find(QStringView AText) const;
    // Adds a cluster under its name; a name already there, in any letter case, keeps its
    // first cluster.
    void Add(TCluster* ACluster);
    int Count() const { return int(FEntries.size()); }
    // The clusters in the case-insensitive order of their names, sorted on a few threads.
    std::vector<TCluster*> SortedClusters() const;
    // Every cluster of the index, in no particular order.
    std::vector<TCluster*> Clusters() const;
    // Empties the index and gives its memory back.
    void Clear();

    // QStringView::compare(Qt::CaseInsensitive) of two texts, with a fast way for ASCII.
    static int Compare(QStringView ALeft, QStringView ARight);

private:
    static constexpr std::int32_t FreeSlot = -1;

    struct TEntry {
        TCluster* Cluster;
        std::uint32_t Hash;
    };

    // The slot of AText in FSlots: the one holding its entry, or the free one where it belongs.
    std::size_t SlotOf(QStringView AText, std::uint32_t AHash) const;
    void Grow();

    std::vector<TEntry> FEntries;
    // Open addressing over FEntries: each slot holds an entry index or FreeSlot; the size is a
    // power of two kept at least twice the entry count.
    std::vector<std::int32_t> FSlots;
};
