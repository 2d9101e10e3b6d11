#include "TextPool.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t InitialSlots = 1024;
// Characters per block: large enough that blocks are few, small enough that a small table
// wastes little (the untouched pages of a block are never mapped).
constexpr std::uint32_t BlockChars = 1 << 20;

std::uint32_t HashText(QStringView AText)
{
    const char* p = reinterpret_cast<const char*>(AText.data());
    std::size_t n = std::size_t(AText.size()) * sizeof(QChar);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    h = (h ^ v) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return std::uint32_t(h >> 32);
}

}  // namespace

TTextPool::TTextPool()
{
    Clear();
}

void TTextPool::Clear()
{
    FBlocks.clear();
    FBlockUsed = 0;
    FBlockSize = 0;
    FEntries.assign(1, TEntry{0, 0, 0});
    // The empty text is id 0 and never stands in the index.
    FIndex.assign(InitialSlots, TSlot{0, NoId});
}

TTextPool::TTextId TTextPool::Intern(QStringView AText)
{
    return AText.isEmpty() ? 0 : FindOrAdd(AText, nullptr);
}

std::vector<TTextPool::TTextId> TTextPool::Adopt(TTextPool&& APart)
{
    const auto firstBlock = std::uint32_t(FBlocks.size());
    for (std::unique_ptr<char16_t[]>& block : APart.FBlocks)
        FBlocks.push_back(std::move(block));
    // Texts interned later start a block of their own, after the adopted ones.
    FBlockUsed = 0;
    FBlockSize = 0;
    std::vector<TTextId> ids(APart.FEntries.size(), 0);
    for (std::size_t id = 1; id < APart.FEntries.size(); ++id) {
        TEntry entry = APart.FEntries[id];
        entry.Block += firstBlock;
        ids[id] = FindOrAdd(View(entry), &entry);
    }
    APart.Clear();
    return ids;
}

TTextPool::TTextId TTextPool::FindOrAdd(QStringView AText, const TEntry* AStored)
{
    if (FIndex.empty())
        RebuildIndex();
    const std::uint32_t hash = HashText(AText);
    const std::size_t mask = FIndex.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& entry = FIndex[slot];
        if (entry.Id == NoId) {
            const auto id = TTextId(FEntries.size());
            FEntries.push_back(AStored ? *AStored : Store(AText));
            entry = TSlot{hash, id};
            if (FEntries.size() * 2 > FIndex.size())
                GrowIndex(FIndex.size() * 2);
            return id;
        }
        if (entry.Hash == hash) {
            const QStringView text = Text(entry.Id);
            if (text.size() == AText.size()
                && std::memcmp(text.data(), AText.data(), AText.size() * sizeof(QChar)) == 0)
                return entry.Id;
        }
    }
}

TTextPool::TEntry TTextPool::Store(QStringView AText)
{
    const auto length = std::uint32_t(AText.size());
    if (FBlocks.empty() || FBlockSize - FBlockUsed < length) {
        // A text longer than a block gets a block of its own size.
        FBlockSize = std::max(BlockChars, length);
        FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(FBlockSize));
        FBlockUsed = 0;
    }
    const TEntry entry{std::uint32_t(FBlocks.size() - 1), FBlockUsed, length};
    std::memcpy(FBlocks.back().get() + FBlockUsed, AText.data(), length * sizeof(char16_t));
    FBlockUsed += length;
    return entry;
}

void TTextPool::Reserve(int ATexts)
{
    FEntries.reserve(std::size_t(std::max(ATexts, 1)));
    if (FIndex.empty())
        RebuildIndex();
    std::size_t slotCount = FIndex.size();
    while (slotCount < 2 * std::size_t(ATexts))
        slotCount *= 2;
    if (slotCount != FIndex.size())
        GrowIndex(slotCount);
}

void TTextPool::ReleaseIndex()
{
    std::vector<TSlot>().swap(FIndex);
}

void TTextPool::RebuildIndex()
{
    std::size_t slotCount = InitialSlots;
    while (slotCount < 2 * FEntries.size())
        slotCount *= 2;
    FIndex.assign(slotCount, TSlot{0, NoId});
    const std::size_t mask = slotCount - 1;
    for (std::size_t id = 1; id < FEntries.size(); ++id) {
        const std::uint32_t hash = HashText(Text(TTextId(id)));
        std::size_t slot = hash & mask;
        while (FIndex[slot].Id != NoId)
            slot = (slot + 1) & mask;
        FIndex[slot] = TSlot{hash, TTextId(id)};
    }
}

void TTextPool::GrowIndex(std::size_t ASlots)
{
    std::vector<TSlot> old(ASlots, TSlot{0, NoId});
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
