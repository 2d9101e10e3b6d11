#include "KernelTypes.h"
#include "RecordOrder.h"

#include <gtest/gtest.h>

#include <vector>

// From none to enough records to be sorted on several threads, with many equal times:
// every record comes out once, in ascending time, equal times in their former order.
TEST(SortByTimeInParallel, SortsByTimeKeepingEqualTimesInOrder)
{
    for (const int count : {0, 1, 7, 250000}) {
        SCOPED_TRACE(count);
        std::vector<TTimon> records(static_cast<std::size_t>(count));
        TRecordList list;
        for (int i = 0; i < count; ++i) {
            records[std::size_t(i)].Row = i;
            // Few distinct times, far from their order.
            records[std::size_t(i)].Time = double((i * 7919) % 101);
            list.push_back(&records[std::size_t(i)]);
        }
        SortByTimeInParallel(list);
        ASSERT_EQ(list.size(), records.size());
        // Strictly ascending in time and row: no record lost or repeated.
        for (std::size_t i = 1; i < list.size(); ++i) {
            ASSERT_LE(list[i - 1]->Time, list[i]->Time);
            if (list[i - 1]->Time == list[i]->Time) {
                ASSERT_LT(list[i - 1]->Row, list[i]->Row);
            }
        }
    }
}
