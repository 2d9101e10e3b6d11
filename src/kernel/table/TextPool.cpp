#include "TextPool.h"

#include "ParallelRun.h"

#include <algorithm>
#include <cstring>
#include <thread>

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
    return AText.isEmpty() ? 0 : FindOrAdd(AText);
}

TTextPool::TTextId TTextPool::FindOrAdd(QStringView AText)
{
    if (FIndex.empty())
        RebuildIndex();
    const std::uint32_t hash = HashText(AText);
    const std::size_t mask = FIndex.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& entry = FIndex[slot];
        if (entry.Id == NoId) {
            const auto id = TTextId(FEntries.size());
            FEntries.push_back(Store(AText));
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

TTextPool TTextPool::Join(std::vector<TTextPool>& AParts, std::vector<TTextId>& AIds)
{
    // A text's position: its part's start plus its id there.
    std::vector<std::size_t> starts(AParts.size() + 1, 0);
    for (std::size_t i = 0; i < AParts.size(); ++i)
        starts[i + 1] = starts[i] + AParts[i].FEntries.size();
    const auto textAt = [&](std::size_t APosition) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), APosition);
        const auto part = std::size_t(after - starts.begin()) - 1;
        return AParts[part].Text(TTextId(APosition - starts[part]));
    };
    std::vector<std::uint32_t> hashes(starts.back());
    ParallelFor(AParts.size(), [&](std::size_t i) {
        for (std::size_t id = 1; id < AParts[i].FEntries.size(); ++id)
            hashes[starts[i] + id] = HashText(AParts[i].Text(TTextId(id)));
    });

    // Each text's first occurrence, looked up in shards by hash at once: AIds holds the
    // position of the text's first occurrence, or NoId where it is the first.
    AIds.assign(starts.back(), NoId);
    const std::size_t shards = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
    // Each shard's lookup sized once, by how many texts fall to it.
    std::vector<std::size_t> counts(shards, 0);
    for (std::size_t position = 0; position < hashes.size(); ++position)
        ++counts[hashes[position] % shards];
    std::vector<std::vector<std::uint32_t>> lookups(shards);
    for (std::size_t shard = 0; shard < shards; ++shard) {
        std::size_t slotCount = InitialSlots;
        while (slotCount < 2 * counts[shard])
            slotCount *= 2;
        lookups[shard].assign(slotCount, NoId);
    }
    ParallelFor(shards, [&](std::size_t AShard) {
        std::vector<std::uint32_t>& firsts = lookups[AShard];
        const std::size_t mask = firsts.size() - 1;
        for (std::size_t i = 0; i < AParts.size(); ++i) {
            for (std::size_t position = starts[i] + 1; position < starts[i + 1]; ++position) {
                const std::uint32_t hash = hashes[position];
                if (hash % shards != AShard)
                    continue;
                for (std::size_t slot = (hash / shards) & mask;; slot = (slot + 1) & mask) {
                    const std::uint32_t seen = firsts[slot];
                    if (seen == NoId) {
                        firsts[slot] = std::uint32_t(position);
                        break;
                    }
                    if (hashes[seen] == hash && textAt(seen) == textAt(position)) {
                        AIds[position] = seen;
                        break;
                    }
                }
            }
        }
    });
    std::vector<std::uint32_t>().swap(hashes);
    std::vector<std::vector<std::uint32_t>>().swap(lookups);

    // The first occurrences get their ids in order; a later one takes its first's id, which
    // lies before it and so is known by then.
    TTextPool joined;
    joined.FEntries.reserve(starts.back());
    joined.ReleaseIndex();
    for (std::size_t i = 0; i < AParts.size(); ++i) {
        TTextPool& part = AParts[i];
        const auto firstBlock = std::uint32_t(joined.FBlocks.size());
        for (std::unique_ptr<char16_t[]>& block : part.FBlocks)
            joined.FBlocks.push_back(std::move(block));
        AIds[starts[i]] = 0;
        for (std::size_t id = 1; id < part.FEntries.size(); ++id) {
            TTextId& joinedId = AIds[starts[i] + id];
            if (joinedId != NoId) {
                joinedId = AIds[joinedId];
                continue;
            }
            TEntry entry = part.FEntries[id];
            entry.Block += firstBlock;
            joinedId = TTextId(joined.FEntries.size());
            joined.FEntries.push_back(entry);
        }
        part.Clear();
    }
    return joined;
}
