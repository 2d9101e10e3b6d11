#pragma once

#include "Arena.h"
#include "Cluster.h"
#include "ClusterOrder.h"
#include "KernelTypes.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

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
    TCluster* NewCluster(QString AName);
    // Takes ownership of a cluster made elsewhere (the time clusters) and returns it.
    TCluster* AdoptCluster(std::unique_ptr<TCluster> ACluster);
    // Drops a cluster that this column owns from every list of the column; references to it
    // must be gone. A cluster of NewCluster stays in memory until the column's clusters go.
    void DestroyCluster(TCluster* ACluster);

    void ResetClusters();
    void ClearProperties();
    void GroupNumericValues();
    TCluster* ClusterByValue(double AValue) const;
    // A recount: BeginRecount, then RecountClusters over parts of ClustersInitial (on several
    // threads at once, each part on one), then SetMaxMin. The recount takes the ranks that
    // SetMaxMin orders the clusters by while each cluster is at hand.
    void BeginRecount();
    void RecountClusters(std::size_t ABegin, std::size_t AEnd);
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
    // The cluster that took the last row (loader).
    TCluster* LastCluster = nullptr;

private:
    // Frees the column's clusters and forgets every list that names them.
    void DropClusters();
    // AListed: the number of records the column's clusters list.
    void ChooseShownClusters(std::vector<TClusterRank> ARanks, std::size_t AListed);
    void FindTrendIndexes();
    void CreateNumericClusters(const std::vector<double>& ASorted);

    std::unique_ptr<TCluster> FOthers;
    // Whether ClustersInitial has been ordered by sum since the loader listed it.
    bool FRankedBefore = false;
    // The ranks the last recount took, and how many records the clusters list.
    std::vector<TClusterRank> FRanks;
    std::atomic<std::size_t> FListed = 0;
    // The value clusters, made by NewCluster, and the clusters adopted from elsewhere.
    TArena<TCluster> FValueClusters;
    std::vector<std::unique_ptr<TCluster>> FOwnedClusters;
    // After numeric grouping: the cluster of each value or range in the order of the bounds,
    // null once removed for want of rows, so ClusterByValue stays right after the removal.
    std::vector<TCluster*> FClustersByBound;
};
