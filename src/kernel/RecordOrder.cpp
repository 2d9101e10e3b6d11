#include "RecordOrder.h"

#include "Cluster.h"
#include "Finance.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

bool IsInTimeOrder(const std::vector<TTimon*>& ARecords)
{
    return std::is_sorted(ARecords.begin(), ARecords.end(), EarlierThan);
}

void OrderByTime(TFinance& AFinance, std::vector<TTimon*>& ARecords)
{
    // Without a date column every record has the time 0: any order is in time order.
    if (!AFinance.IsTimeUsed())
        return;
    const std::vector<TTimon*>& all = AFinance.All()->Timons;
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
