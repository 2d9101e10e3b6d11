/*
 * Maps each cluster name, without regard to letter case, to its cluster through an open-addressing
 * table of indices into an entry list. Folded gives the one per-unit folding that both the hash
 * and Compare use, so texts that Compare calls equal always hash alike. Add grows the table before
 * inserting, so a free slot always ends a probe. Grow rehashes from the stored hashes, and
 * SortedClusters copies the entries before sorting them.
 */
#include "ClusterIndex.h"

#include "Cluster.h"
#include "ParallelRun.h"

#include <QChar>

#include <algorithm>

namespace {

// A code unit folded the way QStringView::compare(Qt::CaseInsensitive) folds it: a low
// surrogate after a high one stands for the whole code point.
char32_t Folded(char16_t AUnit, char32_t& ALast)
{
    // The previous unit is kept so that a low surrogate can join the high one before it; the high
    // surrogate is first folded on its own.
    const char32_t last = ALast;
    ALast = AUnit;
    // ASCII folds here without a QChar call: 'Q' (0x51) becomes 'q' (0x71).
    if (AUnit < 0x80)
        return AUnit >= u'A' && AUnit <= u'Z' ? AUnit + (u'a' - u'A') : AUnit;
    char32_t code = AUnit;
    if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(last))
        code = QChar::surrogateToUcs4(char16_t(last), char16_t(code));
    return QChar::toCaseFolded(code);
}

// A hash that agrees with Compare: equal texts fold to the same code units.
std::uint32_t CaseInsensitiveHash(QStringView AText)
{
    std::uint64_t hash = 14695981039346656037ull;
    char32_t last = 0;
    for (const QChar c : AText)
        hash = (hash ^ Folded(c.unicode(), last)) * 1099511628211ull;
    // Mixes the high bits down before cutting the 64-bit hash to 32 bits.
    return std::uint32_t((hash ^ (hash >> 29)) >> 16);
}

}  // namespace

int TClusterIndex::Compare(QStringView ALeft, QStringView ARight)
{
    const qsizetype length = std::min(ALeft.size(), ARight.size());
    const char16_t* left = ALeft.utf16();
    const char16_t* right = ARight.utf16();
    char32_t leftLast = 0;
    char32_t rightLast = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t a = Folded(left[i], leftLast);
        const char32_t b = Folded(right[i], rightLast);
        if (a != b)
            return int(a) - int(b);
    }
    // Where one text is a prefix of the other, the shorter sorts first: "ab" before "abC".
    return ALeft.size() == ARight.size() ? 0 : ALeft.size() < ARight.size() ? -1 : 1;
}

std::size_t TClusterIndex::SlotOf(QStringView AText, std::uint32_t AHash) const
{
    const std::size_t mask = FSlots.size() - 1;
    // After each Add there are at least twice as many slots as entries, so this loop always
    // reaches a free slot.
    for (std::size_t slot = AHash & mask;; slot = (slot + 1) & mask) {
        const std::int32_t entry = FSlots[slot];
        if (entry == FreeSlot)
            return slot;
        const TEntry& held = FEntries[std::size_t(entry)];
        // The stored hash is checked first, so most different names skip the text comparison.
        if (held.Hash == AHash && Compare(held.Cluster->Name, AText) == 0)
            return slot;
    }
}

TCluster* TClusterIndex::Find(QStringView AText) const
{
    // Before the first Add the slot table is empty, and the mask would wrap around.
    if (FEntries.empty())
        return nullptr;
    const std::int32_t entry = FSlots[SlotOf(AText, CaseInsensitiveHash(AText))];
    return entry == FreeSlot ? nullptr : FEntries[std::size_t(entry)].Cluster;
}

void TClusterIndex::Add(TCluster* ACluster)
{
    // With 8 entries in 16 slots, a ninth entry needs 18 slots, so the table doubles to 32.
    if (FSlots.size() < 2 * (FEntries.size() + 1))
        Grow();
    const std::uint32_t hash = CaseInsensitiveHash(ACluster->Name);
    const std::size_t slot = SlotOf(ACluster->Name, hash);
    if (FSlots[slot] != FreeSlot)
        return;
    FSlots[slot] = std::int32_t(FEntries.size());
    FEntries.push_back({ACluster, hash});
}

void TClusterIndex::Grow()
{
    const std::size_t size = std::max<std::size_t>(16, FSlots.size() * 2);
    FSlots.assign(size, FreeSlot);
    const std::size_t mask = size - 1;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        // Reuses the stored hashes instead of reading the names again; entry indices stay
        // unchanged.
        std::size_t slot = FEntries[entry].Hash & mask;
        while (FSlots[slot] != FreeSlot)
            slot = (slot + 1) & mask;
        FSlots[slot] = std::int32_t(entry);
    }
}

std::vector<TCluster*> TClusterIndex::SortedClusters() const
{
    // No two names compare equal, so any sort gives this one order.
    std::vector<TCluster*> sorted = Clusters();
    ParallelSort(sorted, [](const TCluster* ALeft, const TCluster* ARight) {
        return Compare(ALeft->Name, ARight->Name) < 0;
    });
    return sorted;
}

std::vector<TCluster*> TClusterIndex::Clusters() const
{
    std::vector<TCluster*> result;
    result.reserve(FEntries.size());
    for (const TEntry& entry : FEntries)
        result.push_back(entry.Cluster);
    return result;
}

void TClusterIndex::Clear()
{
    // Swapping with empty vectors frees their capacity, which clear() would keep.
    std::vector<TEntry>().swap(FEntries);
    std::vector<std::int32_t>().swap(FSlots);
}
