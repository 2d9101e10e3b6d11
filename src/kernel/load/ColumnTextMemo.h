#pragma once

#include "StringTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One value per distinct text of one column, worked out at the first sight of its id: a text
// that stands in many cells is parsed or looked up once. The lookup is sized by the column's
// own distinct texts, not by the whole table's pool: in a wide table the pool holds the texts
// of every column, and a lookup as large as the pool for each column cost more than the
// column itself.
template <typename T>
class TColumnTextMemo {
public:
    using TTextId = TStringTable::TTextId;

    // The value of AId, made by AMake(AId) at the first call for AId. Valid until the next call.
    template <typename TMake>
    T& Get(TTextId AId, TMake&& AMake)
    {
        if (2 * (FValues.size() + 1) > FSlots.size())
            Grow();
        std::size_t slot = SlotOf(AId);
        while (FSlots[slot].Number != NoNumber) {
            if (FSlots[slot].Id == AId)
                return FValues[FSlots[slot].Number];
            slot = (slot + 1) & (FSlots.size() - 1);
        }
        FSlots[slot] = {AId, std::uint32_t(FValues.size())};
        FValues.push_back(AMake(AId));
        return FValues.back();
    }
    // The values in the order of their texts' first sight.
    std::vector<T>& Values() { return FValues; }

private:
    struct TSlot {
        TTextId Id;
        std::uint32_t Number;
    };
    static constexpr std::uint32_t NoNumber = ~std::uint32_t(0);

    std::size_t SlotOf(TTextId AId) const
    {
        return std::size_t((std::uint64_t(AId) * 0x9E3779B97F4A7C15ull) >> 32) & (FSlots.size() - 1);
    }
    void Grow()
    {
        std::vector<TSlot> old(FSlots.empty() ? 64 : 2 * FSlots.size(), TSlot{0, NoNumber});
        old.swap(FSlots);
        for (const TSlot& entry : old) {
            if (entry.Number == NoNumber)
                continue;
            std::size_t slot = SlotOf(entry.Id);
            while (FSlots[slot].Number != NoNumber)
                slot = (slot + 1) & (FSlots.size() - 1);
            FSlots[slot] = entry;
        }
    }

    std::vector<TSlot> FSlots;
    std::vector<T> FValues;
};
