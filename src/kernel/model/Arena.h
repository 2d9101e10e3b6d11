#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Objects of one owner, made in blocks that never move and destroyed all at once: a column's
// clusters, a million of them for a column of distinct texts, cost no allocation each.
template <typename T>
class TArena {
public:
    TArena() = default;
    ~TArena() { Clear(); }
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;

    template <typename... TArgs>
    T* Make(TArgs&&... AArgs)
    {
        if (FBlocks.empty() || FBlocks.back().Used == FBlocks.back().Size)
            AddBlock();
        TBlock& block = FBlocks.back();
        T* const object = ::new (static_cast<void*>(block.Slots[block.Used].Bytes)) T(std::forward<TArgs>(AArgs)...);
        ++block.Used;
        return object;
    }
    void Clear()
    {
        for (TBlock& block : FBlocks) {
            for (std::size_t i = 0; i < block.Used; ++i)
                std::launder(reinterpret_cast<T*>(block.Slots[i].Bytes))->~T();
        }
        std::vector<TBlock>().swap(FBlocks);
    }

private:
    struct TSlot {
        alignas(T) unsigned char Bytes[sizeof(T)];
    };
    struct TBlock {
        std::unique_ptr<TSlot[]> Slots;
        std::size_t Size = 0;
        std::size_t Used = 0;
    };
    // Blocks grow from a few objects, so that an owner of few costs little, to a size that
    // keeps the blocks of a million objects few.
    static constexpr std::size_t FirstBlock = 8;
    static constexpr std::size_t LargestBlock = 4096;

    void AddBlock()
    {
        const std::size_t size = FBlocks.empty() ? FirstBlock : std::min(2 * FBlocks.back().Size, LargestBlock);
        FBlocks.push_back({std::unique_ptr<TSlot[]>(new TSlot[size]), size, 0});
    }

    std::vector<TBlock> FBlocks;
};
