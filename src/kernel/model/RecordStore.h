#pragma once

#include "KernelTypes.h"
#include "LargeBuffers.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The row records a kernel owns, in blocks that never move: a record keeps its address for its
// whole life, and a million records take sixteen allocations. A block's memory is touched only
// as records are added to it.
class TRecordStore {
public:
    // A new record with the initial values of TTimon.
    TTimon& Append()
    {
        if ((FSize & BlockMask) == 0)
            FBlocks.emplace_back(BlockSize);
        TTimon* const record = ::new (FBlocks.back()[FSize & BlockMask].Bytes) TTimon();
        ++FSize;
        return *record;
    }
    // ACount new records with the initial values of TTimon, made on a few threads.
    void AppendMany(std::size_t ACount);
    std::size_t Size() const { return FSize; }
    TTimon& operator[](std::size_t AIndex)
    {
        return *std::launder(reinterpret_cast<TTimon*>(FBlocks[AIndex >> BlockBits][AIndex & BlockMask].Bytes));
    }
    void Clear()
    {
        FBlocks.clear();
        FBlocks.shrink_to_fit();
        FSize = 0;
    }
    void Swap(TRecordStore& AOther) noexcept
    {
        FBlocks.swap(AOther.FBlocks);
        std::swap(FSize, AOther.FSize);
    }

private:
    static_assert(std::is_trivially_destructible_v<TTimon>);
    struct TSlot {
        alignas(TTimon) unsigned char Bytes[sizeof(TTimon)];
    };
    static constexpr std::size_t BlockBits = 16;
    static constexpr std::size_t BlockSize = std::size_t(1) << BlockBits;
    static constexpr std::size_t BlockMask = BlockSize - 1;

    std::vector<TBuffer<TSlot>> FBlocks;
    std::size_t FSize = 0;
};
