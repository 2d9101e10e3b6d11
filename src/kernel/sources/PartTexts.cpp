#include "PartTexts.h"

#include "TextHash.h"

#include <QLatin1StringView>

#include <cstring>

namespace {

constexpr std::size_t InitialSlots = 1 << 14;

}  // namespace

TPartTexts::TPartTexts(TTextPool& APool, const QByteArray& ACodePage)
    : FPool(APool), FDecoder(ACodePage), FIndex(InitialSlots, TSlot{0, NoId}), FByteStarts(1, NoBytes)
{
    // Texts are found here; the pool's own lookup would only cost memory.
    FPool.Clear();
    FPool.ReleaseIndex();
}

TPartTexts::TTextId TPartTexts::Intern(QByteArrayView ABytes)
{
    if (ABytes.isEmpty())
        return 0;
    const std::uint32_t hash = HashBytes(ABytes.data(), std::size_t(ABytes.size()));
    const std::size_t mask = FIndex.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& entry = FIndex[slot];
        if (entry.Id == NoId) {
            const TTextId id = Add(ABytes);
            if (id == 0)  // bytes that read as nothing in the code page
                return 0;
            entry = TSlot{hash, id};
            if (FByteStarts.size() * 2 > FIndex.size())
                Grow();
            return id;
        }
        if (entry.Hash == hash && Holds(entry.Id, ABytes))
            return entry.Id;
    }
}

bool TPartTexts::Holds(TTextId AId, QByteArrayView ABytes) const
{
    const std::uint64_t start = FByteStarts[AId];
    if (start == NoBytes)
        return FPool.Text(AId) == QLatin1StringView(ABytes.data(), ABytes.size());
    std::uint32_t length = 0;
    std::memcpy(&length, FBytes.constData() + start, sizeof length);
    return length == std::uint64_t(ABytes.size())
           && std::memcmp(FBytes.constData() + start + sizeof length, ABytes.data(), length) == 0;
}

TPartTexts::TTextId TPartTexts::Add(QByteArrayView ABytes)
{
    const qsizetype length = FDecoder.Decode(ABytes, FPool.ReserveText(std::size_t(FDecoder.MaxLength(ABytes))));
    const TTextId id = FPool.AddReserved(std::size_t(length));
    if (id == 0)
        return 0;
    if (IsAscii(ABytes)) {
        FByteStarts.push_back(NoBytes);
    } else {
        FByteStarts.push_back(std::uint64_t(FBytes.size()));
        const auto size = std::uint32_t(ABytes.size());
        FBytes.append(reinterpret_cast<const char*>(&size), sizeof size);
        FBytes.append(ABytes);
    }
    return id;
}

void TPartTexts::Grow()
{
    TBufferVector<TSlot> old(FIndex.size() * 2, TSlot{0, NoId});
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
