#include "Finance.h"

#include "Cluster.h"
#include "Parameter.h"

#include <unordered_set>

// Every recalculation walks All and the clusters in time order. With the records laid out
// in memory in that same order, those walks read memory in sequence instead of jumping
// across the whole table, which is what makes a filter click on a large model fast.
// Runs while the model is being built: only row lists refer to records then.
void TFinance::PlaceRecordsInTimeOrder()
{
    std::vector<TTimon*>& byTime = FAll->Timons;
    std::deque<TTimon> placed;
    std::vector<TTimon*> moved;
    moved.reserve(byTime.size());
    for (std::size_t i = 0; i < byTime.size(); ++i) {
        TTimon& record = placed.emplace_back(*byTime[i]);
        record.Mark = 0;
        moved.push_back(&record);
        // The old record remembers where it went.
        byTime[i]->Mark = std::uint32_t(i);
    }
    const auto remap = [&moved](std::vector<TTimon*>& ARecords) {
        for (TTimon*& record : ARecords)
            record = moved[record->Mark];
    };

    std::unordered_set<const TCluster*> remapped;
    const auto remapCluster = [&](TCluster* ACluster) {
        if (ACluster && remapped.insert(ACluster).second)
            remap(ACluster->Timons);
    };
    remapCluster(FAll.get());
    remapCluster(FSearchCluster.get());
    for (const auto& parameter : FParametersInitial) {
        for (TCluster* cluster : parameter->ClustersInitial)
            remapCluster(cluster);
        remapCluster(parameter->Others());
        remap(parameter->FValueRecords);
    }
    remap(FTimons);
    for (std::vector<TTimon*>& rows : FFilterRows)
        remap(rows);
    // Sub-periods are rebuilt by the next recalculation; All's must not keep old records.
    FAll->BasePeriod()->Clear();
    FAll->CurrentPeriod()->Clear();

    FRecords.swap(placed);
    FRecordMark = 0;
}
