/*
 * Interns the fields of one part by their raw bytes, using an open-addressing table with linear
 * probing. A copy of each new text's bytes is kept in blocks that never move, so a later field is
 * matched by its hash and then its bytes, and only a field seen for the first time is decoded,
 * straight into the part's pool. The empty field is id 0 without any lookup.
 */
#include "PartTexts.h"

#include "TextHash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t InitialSlots = 1 << 14;
constexpr std::size_t BlockBytes = 1 << 20;

}  // namespace

TPartTexts::TPartTexts(TTextPool& APool, const QByteArray& ACodePage)
    : FPool(APool), FDecoder(ACodePage), FIndex(InitialSlots, TSlot{0, NoId, 0})
{
    // Texts are found here; the pool's own lookup would only cost memory.
    FPool.Clear();
    // The pool starts empty for this part, and its own lookup is dropped, since lookups go through
    // FIndex.
    FPool.ReleaseIndex();
}

TPartTexts::TTextId TPartTexts::Intern(QByteArrayView ABytes)
{
    if (ABytes.isEmpty())
        return 0;
    return Intern(ABytes, HashBytes(ABytes.data(), std::size_t(ABytes.size())));
}

void TPartTexts::InternAll(const QByteArrayView* AFields, std::size_t ACount, TTextId* AIds)
{
    constexpr std::size_t MaxBatch = 32;
    std::uint32_t hashes[MaxBatch];
    // Runs in batches of 32 fields: hash every field and prefetch its slot, then prefetch the kept
    // bytes of occupied slots, then intern. The mask is read again for each batch because Intern
    // may grow the index; a prefetch that a growth has made stale is only a wasted hint.
    for (std::size_t from = 0; from < ACount; from += MaxBatch) {
        const std::size_t count = std::min(MaxBatch, ACount - from);
        const std::size_t mask = FIndex.size() - 1;
        for (std::size_t k = 0; k < count; ++k) {
            const QByteArrayView bytes = AFields[from + k];
            hashes[k] = HashBytes(bytes.data(), std::size_t(bytes.size()));
            __builtin_prefetch(&FIndex[hashes[k] & mask]);
        }
        // The bytes of the texts the slots name, once the slots have come.
        for (std::size_t k = 0; k < count; ++k) {
            const TSlot& slot = FIndex[hashes[k] & mask];
            if (slot.Id != NoId && slot.Hash == hashes[k])
                __builtin_prefetch(FBlocks[slot.Where >> 32].Data() + (slot.Where & 0xFFFFFFFFu));
        }
        for (std::size_t k = 0; k < count; ++k) {
            const QByteArrayView bytes = AFields[from + k];
            AIds[from + k] = bytes.isEmpty() ? 0 : Intern(bytes, hashes[k]);
        }
    }
}

TPartTexts::TTextId TPartTexts::Intern(QByteArrayView ABytes, std::uint32_t AHash)
{
    const std::uint32_t hash = AHash;
    const std::size_t mask = FIndex.size() - 1;
    // Probing always ends, because growth keeps at least half the slots free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& entry = FIndex[slot];
        if (entry.Id == NoId) {
            const qsizetype length =
                FDecoder.Decode(ABytes, FPool.ReserveText(std::size_t(FDecoder.MaxLength(ABytes))));
            const TTextId id = FPool.AddReserved(std::size_t(length));
            if (id == 0)  // bytes that read as nothing in the code page
                return 0;
            // A text whose id is 0 is never entered here, so bytes like that are decoded again
            // each time they are met.
            entry = TSlot{hash, id, Keep(ABytes)};
            // More than half full grows the index: with 16,384 slots, the 8,193rd text doubles it
            // to 32,768.
            if (2 * ++FCount > FIndex.size())
                Grow();
            return id;
        }
        if (entry.Hash == hash && Holds(entry.Where, ABytes))
            return entry.Id;
    }
}

bool TPartTexts::Holds(std::uint64_t AWhere, QByteArrayView ABytes) const
{
    const char* const kept = FBlocks[AWhere >> 32].Data() + (AWhere & 0xFFFFFFFFu);
    std::uint32_t length = 0;
    std::memcpy(&length, kept, sizeof length);
    // The lengths are compared first, so bytes of different lengths never reach memcmp.
    return length == std::uint64_t(ABytes.size()) && std::memcmp(kept + sizeof length, ABytes.data(), length) == 0;
}

std::uint64_t TPartTexts::Keep(QByteArrayView ABytes)
{
    const auto length = std::uint32_t(ABytes.size());
    const std::size_t needed = sizeof length + length;
    // The rest of a block too small for the text is left unused.
    if (FBlocks.empty() || FBlockSize - FBlockUsed < needed) {
        // A text longer than a block gets a block of its own size.
        FBlockSize = std::max(BlockBytes, needed);
        FBlocks.emplace_back(FBlockSize);
        FBlockUsed = 0;
    }
    char* const place = FBlocks.back().Data() + FBlockUsed;
    std::memcpy(place, &length, sizeof length);
    std::memcpy(place + sizeof length, ABytes.data(), length);
    // The block index goes in the high 32 bits and the offset in the low 32 bits, as Holds reads
    // them back.
    const std::uint64_t where = (std::uint64_t(FBlocks.size() - 1) << 32) | FBlockUsed;
    FBlockUsed += needed;
    return where;
}

void TPartTexts::Grow()
{
    // The index doubles, so its size stays a power of two and the mask keeps working; the stored
    // hashes are reused, so no bytes are hashed again.
    TBufferVector<TSlot> old(FIndex.size() * 2, TSlot{0, NoId, 0});
    old.swap(FIndex);
    const std::size_t mask = FIndex.size() - 1;
    for (const TSlot& entry : old) {
        if (entry.Id == NoId)
            continue;
        std::size_t slot = entry.Hash & mask;
        while (FIndex[slot].Id != NoId)
            slot = (slot + 1) & mask;
        FIndex[slot] = entry;
    }
}
