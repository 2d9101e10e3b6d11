#pragma once

#include "LargeBuffers.h"
#include "StringTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The distinct texts of one column, numbered 0, 1, ... in the order of their first sight, and
// found by their table ids in a lookup sized by the column itself, not by the whole table's
// pool: in a wide table the pool holds the texts of every column, and a lookup as large as the
// pool for each column cost more than the column.
class TColumnTexts {
public:
    using TTextId = TStringTable::TTextId;
    static constexpr std::uint32_t NoNumber = ~std::uint32_t(0);

    // For ACells cells whose ids lie from AFirst to ALast: when they lie close together (a column
    // of few values, or of texts met nowhere else) the lookup is an array over those ids, else a
    // hash that grows with the texts met.
    TColumnTexts(TTextId AFirst, TTextId ALast, std::size_t ACells)
    {
        const std::size_t span = AFirst <= ALast ? std::size_t(ALast - AFirst) + 1 : 0;
        if (span <= 4 * ACells) {
            FFirst = AFirst;
            FDirect.assign(span, NoNumber);
        }
    }

    // The number of AId, given it at its first sight.
    std::uint32_t Number(TTextId AId)
    {
        if (IsDirect()) {
            std::uint32_t& number = FDirect[AId - FFirst];
            if (number == NoNumber) {
                number = std::uint32_t(FIds.size());
                FIds.push_back(AId);
            }
            return number;
        }
        if (2 * (FIds.size() + 1) > FSlots.size())
            Grow();
        std::size_t slot = SlotOf(AId);
        while (FSlots[slot].Number != NoNumber) {
            if (FSlots[slot].Id == AId)
                return FSlots[slot].Number;
            slot = (slot + 1) & (FSlots.size() - 1);
        }
        const auto number = std::uint32_t(FIds.size());
        FSlots[slot] = {AId, number};
        FIds.push_back(AId);
        return number;
    }
    // The number of an id numbered before.
    std::uint32_t Find(TTextId AId) const
    {
        if (IsDirect())
            return FDirect[AId - FFirst];
        std::size_t slot = SlotOf(AId);
        while (FSlots[slot].Id != AId)
            slot = (slot + 1) & (FSlots.size() - 1);
        return FSlots[slot].Number;
    }
    std::size_t Count() const { return FIds.size(); }
    TTextId Id(std::uint32_t ANumber) const { return FIds[ANumber]; }
    // Frees the lookup; the ids of the numbers stay.
    void ReleaseLookup()
    {
        TBufferVector<TSlot>().swap(FSlots);
        TBufferVector<std::uint32_t>().swap(FDirect);
    }

private:
    struct TSlot {
        TTextId Id;
        std::uint32_t Number;
    };

    bool IsDirect() const { return !FDirect.empty(); }
    std::size_t SlotOf(TTextId AId) const
    {
        return std::size_t((std::uint64_t(AId) * 0x9E3779B97F4A7C15ull) >> 32) & (FSlots.size() - 1);
    }
    void Grow()
    {
        TBufferVector<TSlot> old(FSlots.empty() ? 64 : 2 * FSlots.size(), TSlot{0, NoNumber});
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

    TTextId FFirst = 0;
    TBufferVector<std::uint32_t> FDirect;
    TBufferVector<TSlot> FSlots;
    TBufferVector<TTextId> FIds;
};
