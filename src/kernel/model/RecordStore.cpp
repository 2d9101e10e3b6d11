/*
 * Adds many records at once: every block needed is allocated first on the calling thread, then
 * parallel ranges construct TTimon in place in their slots.
 */
#include "RecordStore.h"

#include "ParallelRun.h"

void TRecordStore::AppendMany(std::size_t ACount)
{
    const std::size_t first = FSize;
    const std::size_t end = first + ACount;
    while (FBlocks.size() * BlockSize < end)
        FBlocks.emplace_back(BlockSize);
    FSize = end;
    ParallelForRanges(ACount, [this, first](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t i = first + AFrom; i < first + ATo; ++i)
            ::new (FBlocks[i >> BlockBits][i & BlockMask].Bytes) TTimon();
    });
}
