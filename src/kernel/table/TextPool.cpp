/*
 * Interns texts into large blocks of UTF-16 characters, each text followed by a zero, and
 * describes each by an entry (block, offset, length) whose index is its id, with id 0 always the
 * empty text. An open-addressing hash index with linear probing maps a text's hash to its id; it
 * has a power-of-two size, is kept at most half full, can be freed with ReleaseIndex and is
 * rebuilt by the next FindOrAdd. ReserveText and AddReserved let a caller write a text straight
 * into the current block and then commit it. Join merges pools built apart into one, numbering
 * texts in the order of their first appearance, giving a map from each part's ids to the joined
 * ids, and moves the blocks over without copying any character.
 */
#include "TextPool.h"

#include "ParallelRun.h"
#include "TextHash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <thread>

namespace {

// A power of two: every probe wraps with size-1 as a mask, and the index only ever doubles from
// here.
constexpr std::size_t InitialSlots = 1024;
// Characters per block: large enough that blocks are few, small enough that a small table
// wastes little (the untouched pages of a block are never mapped).
constexpr std::uint32_t BlockChars = 1 << 20;

std::uint32_t HashText(QStringView AText)
{
    return HashBytes(AText.data(), std::size_t(AText.size()) * sizeof(QChar));
}

}  // namespace

TTextBlock::TTextBlock(std::size_t AChars)
    : FData(QTypedArrayData<char16_t>::allocate(qsizetype(AChars)))
{
    // A failed allocation leaves no data, and the pool would otherwise write through null.
    if (!FData.data())
        throw std::bad_alloc();
}

QString TTextBlock::Share(std::size_t AOffset, std::size_t AChars) const
{
    // The QString built below takes over one reference, so the block lives as long as that string,
    // even after the pool is cleared.
    FData.d_ptr()->ref();
    return QString(QString::DataPointer(FData.d_ptr(), FData.data() + AOffset, qsizetype(AChars)));
}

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
    // The empty text is always id 0 and is never looked up.
    return AText.isEmpty() ? 0 : FindOrAdd(AText);
}

TTextPool::TTextId TTextPool::FindOrAdd(QStringView AText)
{
    // The index was released; it is rebuilt from every entry before the lookup.
    if (FIndex.empty())
        RebuildIndex();
    const std::uint32_t hash = HashText(AText);
    const std::size_t mask = FIndex.size() - 1;
    // The loop always ends at a free slot, since the index is kept at most half full.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& entry = FIndex[slot];
        if (entry.Id == NoId) {
            const auto id = TTextId(FEntries.size());
            FEntries.push_back(Store(AText));
            entry = TSlot{hash, id};
            // With 1024 slots, the entry that brings the count (id 0 included) to 513 doubles the
            // index to 2048.
            if (FEntries.size() * 2 > FIndex.size())
                GrowIndex(FIndex.size() * 2);
            return id;
        }
        // Stored hashes let most mismatches skip the text comparison.
        if (entry.Hash == hash) {
            const QStringView text = Text(entry.Id);
            if (text.size() == AText.size()
                && std::memcmp(text.data(), AText.data(), AText.size() * sizeof(QChar)) == 0)
                return entry.Id;
        }
    }
}

// Returns room for AMaxLength characters plus the zero without claiming it; only AddReserved
// advances FBlockUsed, so nothing else may store text in between.
char16_t* TTextPool::ReserveText(std::size_t AMaxLength)
{
    // Room for the zero after the text too.
    const auto length = std::uint32_t(AMaxLength + 1);
    if (FBlocks.empty() || FBlockSize - FBlockUsed < length) {
        // A text longer than a block gets a block of its own size.
        FBlockSize = std::max(BlockChars, length);
        FBlocks.emplace_back(FBlockSize);
        FBlockUsed = 0;
    }
    return FBlocks.back().Data() + FBlockUsed;
}

TTextPool::TTextId TTextPool::AddReserved(std::size_t ALength)
{
    // Nothing was written, so no room is claimed and no entry added.
    if (ALength == 0)
        return 0;
    const auto id = TTextId(FEntries.size());
    FEntries.push_back(TEntry{std::uint32_t(FBlocks.size() - 1), FBlockUsed, std::uint32_t(ALength)});
    FBlocks.back().Data()[FBlockUsed + ALength] = 0;
    FBlockUsed += std::uint32_t(ALength + 1);
    // The text becomes a new id without a search for an equal one; with the index released it
    // waits for the rebuild.
    if (!FIndex.empty()) {
        if (FEntries.size() * 2 > FIndex.size())
            GrowIndex(FIndex.size() * 2);
        IndexText(HashText(Text(id)), id);
    }
    return id;
}

TTextPool::TEntry TTextPool::Store(QStringView AText)
{
    const auto length = std::size_t(AText.size());
    char16_t* const place = ReserveText(length);
    std::memcpy(place, AText.data(), length * sizeof(char16_t));
    place[length] = 0;
    // The offset is taken before FBlockUsed moves past the text and its zero.
    const TEntry entry{std::uint32_t(FBlocks.size() - 1), FBlockUsed, std::uint32_t(length)};
    FBlockUsed += std::uint32_t(length + 1);
    return entry;
}

QString TTextPool::SharedText(TTextId AId) const
{
    const TEntry& entry = FEntries[AId];
    // The empty text shares nothing and gives a null QString.
    return entry.Length == 0 ? QString() : FBlocks[entry.Block].Share(entry.Offset, entry.Length);
}

void TTextPool::Reserve(int ATexts)
{
    FEntries.reserve(std::size_t(std::max(ATexts, 1)));
    if (FIndex.empty())
        RebuildIndex();
    std::size_t slotCount = FIndex.size();
    // At least two slots per text: 3000 texts take 1024 to 2048, then to 8192, since 4096 is still
    // under 6000.
    while (slotCount < 2 * std::size_t(ATexts))
        slotCount *= 2;
    if (slotCount != FIndex.size())
        GrowIndex(slotCount);
}

void TTextPool::ReleaseIndex()
{
    // Swapping with an empty vector frees its memory, which clear() would keep.
    std::vector<TSlot>().swap(FIndex);
}

void TTextPool::IndexText(std::uint32_t AHash, TTextId AId)
{
    const std::size_t mask = FIndex.size() - 1;
    std::size_t slot = AHash & mask;
    // Needs a free slot, which the half-full rule keeps.
    while (FIndex[slot].Id != NoId)
        slot = (slot + 1) & mask;
    FIndex[slot] = TSlot{AHash, AId};
}

void TTextPool::RebuildIndex()
{
    std::size_t slotCount = InitialSlots;
    // 1500 entries need at least 3000 slots, so 1024 doubles to 4096.
    while (slotCount < 2 * FEntries.size())
        slotCount *= 2;
    FIndex.assign(slotCount, TSlot{0, NoId});
    for (std::size_t id = 1; id < FEntries.size(); ++id)
        IndexText(HashText(Text(TTextId(id))), TTextId(id));
}

void TTextPool::GrowIndex(std::size_t ASlots)
{
    // Rehashes from the stored hashes, without reading any text again.
    std::vector<TSlot> old(ASlots, TSlot{0, NoId});
    old.swap(FIndex);
    for (const TSlot& entry : old) {
        if (entry.Id != NoId)
            IndexText(entry.Hash, entry.Id);
    }
}

TTextPool TTextPool::Join(std::vector<TTextPool>& AParts, TBufferVector<TTextId>& AIds)
{
    // A text's position: its part's start plus its id there.
    const std::size_t partCount = AParts.size();
    std::vector<std::size_t> starts(partCount + 1, 0);
    for (std::size_t i = 0; i < partCount; ++i)
        starts[i + 1] = starts[i] + AParts[i].FEntries.size();
    const std::size_t total = starts.back();
    const auto textAt = [&](std::size_t APosition) {
        // The last start not above the position names the part.
        const auto after = std::upper_bound(starts.begin(), starts.end(), APosition);
        const auto part = std::size_t(after - starts.begin()) - 1;
        return AParts[part].Text(TTextId(APosition - starts[part]));
    };

    // The texts fall into shards by the top bits of their hash; each part lists its positions
    // shard by shard, so that every shard sees its texts in the order of the positions.
    const unsigned shardBits = unsigned(std::bit_width(std::min<std::size_t>(AvailableProcessorCount(), 16)));
    const std::size_t shards = std::size_t(1) << shardBits;
    const auto shardOf = [shardBits](std::uint32_t AHash) { return std::size_t(AHash >> (32 - shardBits)); };
    TBufferVector<std::uint32_t> hashes(total);
    std::vector<std::size_t> counts(partCount * shards, 0);  // part-major
    ParallelFor(partCount, [&](std::size_t i) {
        for (std::size_t id = 1; id < AParts[i].FEntries.size(); ++id) {
            const std::uint32_t hash = HashText(AParts[i].Text(TTextId(id)));
            hashes[starts[i] + id] = hash;
            ++counts[i * shards + shardOf(hash)];
        }
    });
    // Where each part's positions of each shard begin: shard-major, parts in order.
    std::vector<std::size_t> bucketStarts(partCount * shards + 1, 0);
    std::vector<std::size_t> shardStarts(shards + 1, 0);
    {
        std::size_t next = 0;
        // Within a shard part 0's bucket comes first, then part 1's, so the shard holds its
        // positions in ascending order.
        for (std::size_t shard = 0; shard < shards; ++shard) {
            shardStarts[shard] = next;
            for (std::size_t i = 0; i < partCount; ++i) {
                bucketStarts[i * shards + shard] = next;
                next += counts[i * shards + shard];
            }
        }
        shardStarts[shards] = next;
    }
    TBufferVector<std::uint32_t> byShard(shardStarts[shards]);
    // Each part fills only its own buckets, so the threads never write the same place.
    ParallelFor(partCount, [&](std::size_t i) {
        std::size_t* const cursor = bucketStarts.data() + i * shards;
        for (std::size_t position = starts[i] + 1; position < starts[i + 1]; ++position)
            byShard[cursor[shardOf(hashes[position])]++] = std::uint32_t(position);
    });

    // Each text's first occurrence, looked up shard by shard at once: AIds gets the position
    // of the first occurrence with FirstMark for a later one, NoId where it is the first.
    constexpr std::uint32_t FirstMark = 0x80000000u;
    AIds.resize(total);
    ParallelFor(shards, [&](std::size_t AShard) {
        const std::size_t from = shardStarts[AShard];
        const std::size_t to = shardStarts[AShard + 1];
        // Each shard's table is at least twice its texts, like the pool's index.
        std::size_t slotCount = InitialSlots;
        while (slotCount < 2 * (to - from))
            slotCount *= 2;
        TBufferVector<std::uint32_t> firsts(slotCount, NoId);
        const std::size_t mask = slotCount - 1;
        for (std::size_t k = from; k < to; ++k) {
            const std::uint32_t position = byShard[k];
            const std::uint32_t hash = hashes[position];
            // A position starts as a first occurrence; an earlier equal text, seen first because
            // the shard is in position order, makes it a later one.
            AIds[position] = NoId;
            for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
                const std::uint32_t seen = firsts[slot];
                if (seen == NoId) {
                    firsts[slot] = position;
                    break;
                }
                if (hashes[seen] == hash && textAt(seen) == textAt(position)) {
                    AIds[position] = seen | FirstMark;
                    break;
                }
            }
        }
    });
    TBufferVector<std::uint32_t>().swap(byShard);
    TBufferVector<std::uint32_t>().swap(hashes);

    // The first occurrences get their ids in the order of the positions, part after part;
    // a later occurrence then takes the id of its first.
    std::vector<std::size_t> firstIds(partCount + 1, 1);
    // Counts the first occurrences of each part, which decide where its new ids begin.
    ParallelFor(partCount, [&](std::size_t i) {
        std::size_t firsts = 0;
        for (std::size_t position = starts[i] + 1; position < starts[i + 1]; ++position)
            firsts += AIds[position] == NoId;
        firstIds[i + 1] = firsts;
    });
    std::vector<std::uint32_t> firstBlocks(partCount + 1, 0);
    for (std::size_t i = 0; i < partCount; ++i) {
        // Prefix sums from id 1: parts with 4 and 2 first occurrences begin at 1 and 5, so the
        // joined pool has 7 entries.
        firstIds[i + 1] += firstIds[i];
        // Blocks are appended part after part below, so a part's block numbers shift by the blocks
        // of the parts before it.
        firstBlocks[i + 1] = firstBlocks[i] + std::uint32_t(AParts[i].FBlocks.size());
    }
    TTextPool joined;
    // The joined pool has no index; its first Intern rebuilds it.
    joined.ReleaseIndex();
    joined.FEntries.resize(firstIds[partCount]);
    joined.FEntries[0] = TEntry{0, 0, 0};
    ParallelFor(partCount, [&](std::size_t i) {
        const TTextPool& part = AParts[i];
        std::size_t next = firstIds[i];
        // Each part's empty text maps to the joined empty text.
        AIds[starts[i]] = 0;
        for (std::size_t id = 1; id < part.FEntries.size(); ++id) {
            if (AIds[starts[i] + id] != NoId)
                continue;
            TEntry entry = part.FEntries[id];
            entry.Block += firstBlocks[i];
            joined.FEntries[next] = entry;
            AIds[starts[i] + id] = TTextId(next++);
        }
    });
    ParallelFor(partCount, [&](std::size_t i) {
        for (std::size_t position = starts[i] + 1; position < starts[i + 1]; ++position) {
            if (AIds[position] & FirstMark)
                AIds[position] = AIds[AIds[position] & ~FirstMark];
        }
    });
    // The blocks move whole, so the rebased entries' offsets stay valid; each part is then left
    // empty.
    for (TTextPool& part : AParts) {
        for (TTextBlock& block : part.FBlocks)
            joined.FBlocks.push_back(std::move(block));
        part.Clear();
    }
    return joined;
}
