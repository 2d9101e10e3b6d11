#include "RecordOrder.h"

#include "Cluster.h"
#include "Finance.h"
#include "ParallelRun.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

bool EarlierThan(const TTimon* ALeft, const TTimon* ARight)
{
    return ALeft->Time < ARight->Time;
}

// Whether sorting n records is cheaper than walking all of the kernel's records.
bool IsSortCheaper(std::size_t ACount, std::size_t AAllCount)
{
    return ACount * std::size_t(std::bit_width(ACount)) < AAllCount;
}

}  // namespace

bool IsInTimeOrder(const TRecordList& ARecords)
{
    return std::is_sorted(ARecords.begin(), ARecords.end(), EarlierThan);
}

void SortByTimeInParallel(TRecordList& ARecords)
{
    if (IsInTimeOrder(ARecords))
        return;
    // Times side by side with positions sort faster than pointers followed at each
    // comparison, and the positions keep equal times in their order.
    std::vector<std::pair<TDateTime, std::uint32_t>> keys(ARecords.size());
    for (std::size_t i = 0; i < ARecords.size(); ++i)
        keys[i] = {ARecords[i]->Time, std::uint32_t(i)};
    ParallelSort(keys);
    TRecordList sorted;
    sorted.resize(ARecords.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        sorted[i] = ARecords[keys[i].second];
    ARecords = std::move(sorted);
}

void OrderByTime(TFinance& AFinance, TRecordList& ARecords)
{
    // Without a date column every record has the time 0: any order is in time order.
    if (!AFinance.IsTimeUsed())
        return;
    const TRecordList& all = AFinance.All()->Timons;
    if (IsSortCheaper(ARecords.size(), all.size())) {
        std::sort(ARecords.begin(), ARecords.end(), EarlierThan);
        return;
    }
    const std::uint32_t mark = AFinance.NewRecordMark();
    for (TTimon* record : ARecords) {
        if (record->Mark == mark) {
            // A record listed twice would be picked once from All.
            std::sort(ARecords.begin(), ARecords.end(), EarlierThan);
            return;
        }
        record->Mark = mark;
    }
    // Every record belongs to All (the kernel's invariant), so none is lost here.
    ARecords.clear();
    for (TTimon* record : all) {
        if (record->Mark == mark)
            ARecords.push_back(record);
    }
}
