#pragma once

#include "StringTable.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// One value per text id of a table, worked out at the first sight of the id: a text that
// stands in many cells is parsed or looked up once. Forget() starts afresh in constant time.
// The tables are sized by the pool but left untouched until an id is met, so a column with
// few distinct texts costs memory only for those.
template <typename T>
class TTextIdMemo {
    static_assert(std::is_trivially_default_constructible_v<T>);

public:
    explicit TTextIdMemo(int APoolSize)
        : FValues(std::make_unique_for_overwrite<T[]>(std::size_t(APoolSize))),
          FStamps(static_cast<std::uint32_t*>(
              std::calloc(std::size_t(APoolSize) + 1, sizeof(std::uint32_t))))
    {
        if (!FStamps)
            throw std::bad_alloc();
    }

    // The value of AId, made by AMake(AId) unless known since the last Forget().
    template <typename TMake>
    T& Get(TStringTable::TTextId AId, TMake&& AMake)
    {
        if (FStamps[AId] != FGeneration) {
            FValues[AId] = AMake(AId);
            FStamps[AId] = FGeneration;
        }
        return FValues[AId];
    }

    void Forget() { ++FGeneration; }

private:
    struct TFree {
        void operator()(std::uint32_t* APointer) const { std::free(APointer); }
    };

    std::unique_ptr<T[]> FValues;
    // Zeroed by calloc, which leaves the pages of a large table unmapped until written.
    std::unique_ptr<std::uint32_t[], TFree> FStamps;
    std::uint32_t FGeneration = 1;
};
