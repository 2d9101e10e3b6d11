#pragma once

#include "ClusterIndex.h"
#include "KernelTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TCluster;
class TFinance;

// One name/value line of a column's property list.
class TParamProperty {
public:
    QString Name;
    QString Value;
};

// The clusters of a column with the greatest and least sum and count.
struct TExtremeClusters {
    const TCluster* MaxSum = nullptr;
    const TCluster* MinSum = nullptr;
    const TCluster* MaxCount = nullptr;
    const TCluster* MinCount = nullptr;
};

// One source column used as a grouping column: all its clusters, the shown ones with the
// small ones folded into Others, its best and worst trend cluster and its property list.
// The parameter owns every cluster it creates; its lists hold references (the kernel's All
// and search cluster may stand in ClustersInitial without being owned here).
class TParameter {
public:
    explicit TParameter(TFinance* AFinance);
    ~TParameter();
    TParameter(const TParameter&) = delete;
    TParameter& operator=(const TParameter&) = delete;

    // A new cluster of this column, owned by it.
    TCluster* NewCluster(const QString& AName);
    // Takes ownership of a cluster made elsewhere (the time clusters) and returns it.
    TCluster* AdoptCluster(std::unique_ptr<TCluster> ACluster);
    // Frees a cluster that this column owns; references to it must be gone.
    void DestroyCluster(TCluster* ACluster);

    void ResetClusters();
    void ClearProperties();
    void GroupNumericValues();
    TCluster* ClusterByValue(double AValue) const;
    void SetMaxMin();
    const std::vector<std::unique_ptr<TParamProperty>>& GetProperties();
    // The clusters of ClustersInitial with the greatest and least sum and count over the rows
    // that pass the filters, as the property list names them: each starts at the first
    // cluster, whatever its count, and gives way to a later counted cluster (not the empty
    // value's) that is strictly greater or smaller. All null while ClustersInitial is empty.
    TExtremeClusters ExtremeClusters() const;

    // The rows of the folded clusters, in the order of those clusters rather than by time.
    TCluster* Others() const { return FOthers.get(); }

    QString Name;
    int BestIncreaseIndex = 0;
    std::vector<TCluster*> Clusters;
    TCluster* FEmptyCluster = nullptr;
    int WorstDecreaseIndex = 0;
    TParameterType ParameterType = ptString;
    int IndexInDataSet = -1;
    TFinance* Fin = nullptr;
    std::vector<TCluster*> ClustersInitial;
    bool IsSearchFiltered = false;
    std::vector<std::unique_ptr<TParamProperty>> FProperties;
    // The column's numbers with the record of each, in row order (collected by the loader);
    // the records are released once the numbers have been grouped.
    std::vector<double> FValues;
    std::vector<TTimon*> FValueRecords;
    std::vector<double> FValuesVertexes;
    bool IsNumerical = false;
    bool IsNormalized = false;
    bool IsMonths = false;
    // The value index the loader fills: one cluster per distinct text, without regard to case.
    TClusterIndex FClusterStringsInitial;
    // The cluster that took the last row (loader).
    TCluster* LastCluster = nullptr;

private:
    // Frees the column's clusters and forgets every list that names them.
    void DropClusters();
    void SortBySumAndCount();
    void ChooseShownClusters();
    void FindTrendIndexes();
    void CreateNumericClusters(const std::vector<double>& ASorted);

    std::unique_ptr<TCluster> FOthers;
    std::vector<std::unique_ptr<TCluster>> FOwnedClusters;
    // After numeric grouping: the cluster of each value or range in the order of the bounds,
    // null once removed for want of rows, so ClusterByValue stays right after the removal.
    std::vector<TCluster*> FClustersByBound;
};
