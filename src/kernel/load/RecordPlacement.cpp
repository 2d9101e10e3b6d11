#include "Finance.h"

#include "Cluster.h"
#include "Parameter.h"
#include "ParallelRun.h"

#include <span>
#include <unordered_set>

// Every recalculation walks All and the clusters in time order. With the records laid out
// in memory in that same order, those walks read memory in sequence instead of jumping
// across the whole table, which is what makes a filter click on a large model fast.
// Runs while the model is being built: only row lists refer to records then.
void TFinance::PlaceRecordsInTimeOrder()
{
    TRecordList& byTime = FAll->Timons;
    if (RecordsStandInTimeOrder())
        return;
    TRecordStore placed;
    std::vector<TTimon*> moved;
    moved.reserve(byTime.size());
    for (std::size_t i = 0; i < byTime.size(); ++i) {
        TTimon& record = placed.Append();
        record = *byTime[i];
        record.Mark = 0;
        moved.push_back(&record);
        // The old record remembers where it went.
        byTime[i]->Mark = std::uint32_t(i);
    }
    // Every list that names records, a cluster met twice listed once: the lists are
    // remapped at once, each by one thread.
    std::vector<std::span<TTimon*>> lists;
    std::unordered_set<const TCluster*> listed;
    const auto listCluster = [&](TCluster* ACluster) {
        if (ACluster && listed.insert(ACluster).second)
            lists.push_back(ACluster->Timons);
    };
    listCluster(FAll.get());
    listCluster(FSearchCluster.get());
    for (const auto& parameter : FParametersInitial) {
        for (TCluster* cluster : parameter->ClustersInitial)
            listCluster(cluster);
        listCluster(parameter->Others());
        lists.push_back(parameter->FValueRecords);
    }
    lists.push_back(FTimons);
    for (std::vector<TTimon*>& rows : FFilterRows)
        lists.push_back(rows);
    ParallelFor(lists.size(), [&lists, &moved](std::size_t AIndex) {
        for (TTimon*& record : lists[AIndex])
            record = moved[record->Mark];
    });
    // Sub-periods are rebuilt by the next recalculation; All's must not keep old records.
    FAll->BasePeriod()->Clear();
    FAll->CurrentPeriod()->Clear();

    FRecords.Swap(placed);
    FRecordMark = 0;
}

// A load that made the records in time order (the text loader does) has nothing to move.
bool TFinance::RecordsStandInTimeOrder()
{
    const TRecordList& byTime = FAll->Timons;
    if (byTime.size() != FRecords.Size())
        return false;
    for (std::size_t i = 0; i < byTime.size(); ++i) {
        if (byTime[i] != &FRecords[i])
            return false;
    }
    return true;
}
