#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class TCluster;

// A column's value index: one cluster per distinct cell text, compared without regard to
// letter case, answering in constant time on average and listing its clusters in sorted,
// case-insensitive order. It refers to clusters; their owner is the column.
class TClusterIndex {
public:
    TCluster* Find(QStringView AText) const;
    void Add(const QString& AText, TCluster* ACluster);
    int Count() const;
    // The clusters in the sorted order of their texts.
    std::vector<TCluster*> SortedClusters() const;
    // Every cluster of the index, in no particular order.
    std::vector<TCluster*> Clusters() const;
    void Clear();

private:

    std::vector<std::pair<QString, TCluster*>> FEntries;
};
