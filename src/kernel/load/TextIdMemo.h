#pragma once

#include "LargeBuffers.h"
#include "StringTable.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One value per text id of a table, worked out at the first sight of the id: a text that
// stands in many cells is parsed or looked up once. The tables are sized by the pool but left
// untouched until an id is met, so a column with few distinct texts costs memory only for
// those.
template <typename T>
class TTextIdMemo {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit TTextIdMemo(int APoolSize)
        : FSize(std::size_t(APoolSize) + 1),
          FValues(static_cast<T*>(AllocateBuffer(FSize * sizeof(T), false))),
          FKnown(static_cast<bool*>(AllocateBuffer(FSize * sizeof(bool), true)))
    {
    }
    ~TTextIdMemo()
    {
        FreeBuffer(FValues, FSize * sizeof(T));
        FreeBuffer(FKnown, FSize * sizeof(bool));
    }
    TTextIdMemo(const TTextIdMemo&) = delete;
    TTextIdMemo& operator=(const TTextIdMemo&) = delete;

    // The value of AId, made by AMake(AId) at the first call for AId.
    template <typename TMake>
    T& Get(TStringTable::TTextId AId, TMake&& AMake)
    {
        if (!FKnown[AId]) {
            FValues[AId] = AMake(AId);
            FKnown[AId] = true;
        }
        return FValues[AId];
    }

private:
    std::size_t FSize;
    T* FValues;
    // Zeroed, and large ones straight from the system: their pages are mapped only as ids
    // are met.
    bool* FKnown;
};
