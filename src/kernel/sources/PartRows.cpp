/*
 * Joins rows that several threads read into separate parts into one table. Each part's cells are
 * ids local to its own pool: TTextPool::Join merges the pools and fills a map from the
 * concatenated local ids to the table's ids, and the parts are then copied in parallel into rows
 * that do not overlap.
 */
#include "PartRows.h"

#include "ParallelRun.h"
#include "StringTable.h"

#include <algorithm>

void JoinPartRows(const QStringList& AHeader, int AWidth, std::vector<TPartRows>& AParts,
                  std::vector<TTextPool>& APools, TStringTable& ATable)
{
    const std::size_t partCount = AParts.size();
    // firstIds gives where each part's local ids start in the joined map, and firstRows gives each
    // part's first table row after the header; parts of 3 and 5 rows start at rows 1 and 4, for 8
    // rows in all.
    std::vector<std::size_t> firstIds(partCount, 0);
    std::vector<int> firstRows(partCount, 1);
    for (std::size_t i = 0; i + 1 < partCount; ++i) {
        firstIds[i + 1] = firstIds[i] + std::size_t(APools[i].Size());
        firstRows[i + 1] = firstRows[i] + AParts[i].Rows;
    }
    const int rows = partCount == 0 ? 0 : firstRows.back() - 1 + AParts.back().Rows;
    TBufferVector<TStringTable::TTextId> ids;
    TTextPool joined = TTextPool::Join(APools, ids);
    ATable.Reset(AHeader, AWidth);
    ATable.AdoptPool(std::move(joined));
    ATable.SetRowCountForOverwrite(1 + rows);
    // Each thread writes only its own part's rows, so the threads share no table rows.
    ParallelFor(partCount, [&](std::size_t i) {
        TPartRows& part = AParts[i];
        TIdBlocks::TReader cells(part.Cells);
        const TStringTable::TTextId* const map = ids.data() + firstIds[i];
        for (int row = 0; row < part.Rows; ++row) {
            TStringTable::TTextId* const target = ATable.RowIds(firstRows[i] + row);
            // An empty CellCounts means that every row of the part holds the full width.
            const int count = part.CellCounts.empty() ? AWidth : part.CellCounts[std::size_t(row)];
            for (int k = 0; k < count; ++k)
                target[k] = map[cells.Next()];
            std::fill(target + count, target + AWidth, TStringTable::EmptyId);
        }
        TBufferVector<std::uint16_t>().swap(part.CellCounts);
    });
}
