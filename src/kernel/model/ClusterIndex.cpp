#include "ClusterIndex.h"

#include <QChar>

#include <algorithm>

namespace {

// A hash that agrees with QStringView::compare(Qt::CaseInsensitive): every code point is
// case-folded the way that comparison folds it.
std::size_t CaseInsensitiveHash(QStringView AText)
{
    std::uint64_t hash = 14695981039346656037ull;
    const qsizetype length = AText.size();
    for (qsizetype i = 0; i < length; ++i) {
        char32_t c = AText[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < length && AText[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), AText[i + 1].unicode());
                ++i;
            }
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 1099511628211ull;
    }
    return std::size_t(hash ^ (hash >> 29));
}

}  // namespace

std::size_t TClusterIndex::SlotOf(QStringView AText, std::size_t AHash) const
{
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = AHash & mask;; slot = (slot + 1) & mask) {
        const std::int32_t entry = FSlots[slot];
        if (entry == FreeSlot)
            return slot;
        if (FHashes[entry] == AHash
            && QStringView(FEntries[entry].first).compare(AText, Qt::CaseInsensitive) == 0)
            return slot;
    }
}

TCluster* TClusterIndex::Find(QStringView AText) const
{
    if (FEntries.empty())
        return nullptr;
    const std::int32_t entry = FSlots[SlotOf(AText, CaseInsensitiveHash(AText))];
    return entry == FreeSlot ? nullptr : FEntries[entry].second;
}

void TClusterIndex::Add(const QString& AText, TCluster* ACluster)
{
    if (FSlots.size() < 2 * (FEntries.size() + 1))
        Grow();
    const std::size_t hash = CaseInsensitiveHash(AText);
    const std::size_t slot = SlotOf(AText, hash);
    if (FSlots[slot] != FreeSlot)
        return;
    FSlots[slot] = std::int32_t(FEntries.size());
    FEntries.emplace_back(AText, ACluster);
    FHashes.push_back(hash);
}

void TClusterIndex::Grow()
{
    const std::size_t size = std::max<std::size_t>(16, FSlots.size() * 2);
    FSlots.assign(size, FreeSlot);
    const std::size_t mask = size - 1;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        std::size_t slot = FHashes[entry] & mask;
        while (FSlots[slot] != FreeSlot)
            slot = (slot + 1) & mask;
        FSlots[slot] = std::int32_t(entry);
    }
}

std::vector<TCluster*> TClusterIndex::SortedClusters() const
{
    std::vector<const std::pair<QString, TCluster*>*> order;
    order.reserve(FEntries.size());
    for (const auto& entry : FEntries)
        order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](const auto* ALeft, const auto* ARight) {
        return ALeft->first.compare(ARight->first, Qt::CaseInsensitive) < 0;
    });
    std::vector<TCluster*> result;
    result.reserve(order.size());
    for (const auto* entry : order)
        result.push_back(entry->second);
    return result;
}

std::vector<TCluster*> TClusterIndex::Clusters() const
{
    std::vector<TCluster*> result;
    result.reserve(FEntries.size());
    for (const auto& entry : FEntries)
        result.push_back(entry.second);
    return result;
}

void TClusterIndex::Clear()
{
    FEntries.clear();
    FSlots.clear();
    FHashes.clear();
}
