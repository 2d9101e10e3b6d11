#pragma once

#include "LargeBuffers.h"
#include "TextPool.h"

#include <cstddef>
#include <vector>

// Text ids appended in blocks that never move: growing copies nothing, and a reader frees
// each block as soon as it has read it, so a part of a file holds its cells only until they
// are in the table.
class TIdBlocks {
public:
    using TTextId = TTextPool::TTextId;

    void Append(TTextId AId)
    {
        if (FUsed == BlockIds) {
            FBlocks.emplace_back().resize(BlockIds);
            FUsed = 0;
        }
        FBlocks.back()[FUsed++] = AId;
    }

    // Reads the ids in the order appended, freeing every block it has passed.
    class TReader {
    public:
        explicit TReader(TIdBlocks& AIds) : FIds(AIds) {}
        ~TReader() { FIds.FBlocks.clear(); }
        TReader(const TReader&) = delete;
        TReader& operator=(const TReader&) = delete;

        TTextId Next()
        {
            if (FPosition == BlockIds) {
                TBufferVector<TTextId>().swap(FIds.FBlocks[FBlock++]);
                FPosition = 0;
            }
            return FIds.FBlocks[FBlock][FPosition++];
        }

    private:
        TIdBlocks& FIds;
        std::size_t FBlock = 0;
        std::size_t FPosition = 0;
    };

private:
    // 4 MB a block: few allocations, and little unused in a small file's last block.
    static constexpr std::size_t BlockIds = std::size_t(1) << 20;

    std::vector<TBufferVector<TTextId>> FBlocks;
    std::size_t FUsed = BlockIds;
};
