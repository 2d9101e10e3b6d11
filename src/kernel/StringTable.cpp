#include "StringTable.h"

#include <algorithm>
#include <cstring>

namespace {

const QString EmptyText;
constexpr std::size_t InitialPoolSlots = 1024;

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

TStringTable::TStringTable()
{
    Clear();
}

void TStringTable::Clear()
{
    FHasHeader = false;
    FHeader.clear();
    FWidth = 0;
    FDataRows = 0;
    FCells.clear();
    FCells.shrink_to_fit();
    FPool.assign(1, QString());
    // The empty text is id 0 and never stands in the index.
    FPoolIndex.assign(InitialPoolSlots, TPoolSlot{0, NoId});
}

void TStringTable::Reset(const QStringList& AHeader, int AWidth, int AReserveRows)
{
    Clear();
    FHasHeader = true;
    FHeader = AHeader;
    FWidth = AWidth;
    ReserveRows(AReserveRows);
}

const QString& TStringTable::Cell(int ARow, int ACol) const
{
    if (ARow == 0)
        return ACol >= 0 && ACol < FHeader.size() ? FHeader[ACol] : EmptyText;
    return FPool[CellId(ARow, ACol)];
}

TStringTable::TTextId TStringTable::CellId(int ARow, int ACol) const
{
    if (ARow < 1 || ACol < 0 || ACol >= FWidth || ARow > DataRowCount())
        return EmptyId;
    return FCells[Index(ARow, ACol)];
}

void TStringTable::SetCell(int ARow, int ACol, QStringView AText)
{
    if (ARow == 0) {
        if (ACol >= FHeader.size())
            FHeader.resize(ACol + 1);
        FHeader[ACol] = AText.toString();
        return;
    }
    SetCellId(ARow, ACol, Intern(AText));
}

void TStringTable::SetCellId(int ARow, int ACol, TTextId AId)
{
    Q_ASSERT(ARow >= 1 && ARow <= DataRowCount() && ACol >= 0 && ACol < FWidth);
    FCells[Index(ARow, ACol)] = AId;
}

int TStringTable::AppendRow()
{
    FHasHeader = true;
    if (FWidth == 0)
        ++FDataRows;
    else
        FCells.resize(FCells.size() + FWidth, EmptyId);
    return DataRowCount();
}

void TStringTable::SetRowCount(int ARowCount)
{
    FHasHeader = ARowCount > 0;
    const int dataRows = ARowCount > 0 ? ARowCount - 1 : 0;
    if (FWidth == 0)
        FDataRows = dataRows;
    else
        FCells.resize(std::size_t(dataRows) * FWidth, EmptyId);
    if (!FHasHeader)
        FHeader.clear();
}

void TStringTable::ReserveRows(int ADataRows)
{
    if (ADataRows > 0)
        FCells.reserve(std::size_t(ADataRows) * FWidth);
}

TStringTable::TTextId TStringTable::Intern(QStringView AText)
{
    return InternText(AText, nullptr);
}

TStringTable::TTextId TStringTable::Intern(const QString& AText)
{
    return InternText(AText, &AText);
}

TStringTable::TTextId TStringTable::InternText(QStringView AText, const QString* AShared)
{
    if (AText.isEmpty())
        return EmptyId;
    if (FPoolIndex.empty())
        RebuildPoolIndex();
    const std::uint32_t hash = HashText(AText);
    const std::size_t mask = FPoolIndex.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TPoolSlot& entry = FPoolIndex[slot];
        if (entry.Id == NoId) {
            const auto id = TTextId(FPool.size());
            FPool.push_back(AShared ? *AShared : AText.toString());
            entry = TPoolSlot{hash, id};
            if (FPool.size() * 2 > FPoolIndex.size())
                GrowPoolIndex(FPoolIndex.size() * 2);
            return id;
        }
        if (entry.Hash == hash) {
            const QString& text = FPool[entry.Id];
            if (text.size() == AText.size()
                && std::memcmp(text.constData(), AText.data(), AText.size() * sizeof(QChar)) == 0)
                return entry.Id;
        }
    }
}

void TStringTable::ReservePool(int ATexts)
{
    FPool.reserve(std::size_t(std::max(ATexts, 1)));
    if (FPoolIndex.empty())
        RebuildPoolIndex();
    std::size_t slotCount = FPoolIndex.size();
    while (slotCount < 2 * std::size_t(ATexts))
        slotCount *= 2;
    if (slotCount != FPoolIndex.size())
        GrowPoolIndex(slotCount);
}

void TStringTable::ReleasePoolIndex()
{
    std::vector<TPoolSlot>().swap(FPoolIndex);
}

void TStringTable::RebuildPoolIndex()
{
    std::size_t slotCount = InitialPoolSlots;
    while (slotCount < 2 * FPool.size())
        slotCount *= 2;
    FPoolIndex.assign(slotCount, TPoolSlot{0, NoId});
    const std::size_t mask = slotCount - 1;
    for (std::size_t id = 1; id < FPool.size(); ++id) {
        const std::uint32_t hash = HashText(FPool[id]);
        std::size_t slot = hash & mask;
        while (FPoolIndex[slot].Id != NoId)
            slot = (slot + 1) & mask;
        FPoolIndex[slot] = TPoolSlot{hash, TTextId(id)};
    }
}

void TStringTable::GrowPoolIndex(std::size_t ASlots)
{
    std::vector<TPoolSlot> old(ASlots, TPoolSlot{0, NoId});
    old.swap(FPoolIndex);
    const std::size_t mask = FPoolIndex.size() - 1;
    for (const TPoolSlot& entry : old) {
        if (entry.Id == NoId)
            continue;
        std::size_t slot = entry.Hash & mask;
        while (FPoolIndex[slot].Id != NoId)
            slot = (slot + 1) & mask;
        FPoolIndex[slot] = entry;
    }
}
