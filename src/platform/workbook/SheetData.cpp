#include "SheetData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Header byte of a cell record: the kind in the low three bits, then these flags.
constexpr std::uint8_t KindMask = 0x07;
constexpr std::uint8_t NextColumnFlag = 0x08;  // the column right after the cell before
constexpr std::uint8_t SameFormatFlag = 0x10;  // the format index of the cell before
constexpr std::uint8_t TrueFlag = 0x20;        // a Boolean's value

// Beyond this a double loses whole numbers, so such values keep their raw form.
constexpr double MaxExactInteger = 9007199254740992.0;  // 2^53

void PutVarint(std::vector<std::uint8_t>& AData, std::uint64_t AValue)
{
    while (AValue >= 0x80) {
        AData.push_back(std::uint8_t(AValue | 0x80));
        AValue >>= 7;
    }
    AData.push_back(std::uint8_t(AValue));
}

std::uint64_t GetVarint(const std::vector<std::uint8_t>& AData, std::size_t& APosition)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = AData[APosition++];
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

std::uint64_t ZigZag(std::int64_t AValue)
{
    return (std::uint64_t(AValue) << 1) ^ std::uint64_t(AValue >> 63);
}

std::int64_t UnZigZag(std::uint64_t AValue)
{
    return std::int64_t(AValue >> 1) ^ -std::int64_t(AValue & 1);
}

}  // namespace

TSheetData::TSheetData(QString AFileName, QString ASheetName, const std::vector<QString>& ASharedStrings)
    : FFileName(std::move(AFileName)), FSheetName(std::move(ASheetName)), FSharedStrings(ASharedStrings)
{
}

void TSheetData::Fail(const QString& AProblem) const
{
    RaiseWorkbookError(FFileName, QStringLiteral("sheet \"%1\": %2").arg(FSheetName, AProblem));
}

void TSheetData::CheckPosition(int ARow, int ACol) const
{
    if (ARow < 1 || ARow > MaxRows || ACol < 1 || ACol > MaxCols) {
        Fail(QStringLiteral("a cell reference (row %1, column %2) lies beyond the sheet's limits "
                            "of %3 rows and %4 columns")
                 .arg(ARow).arg(ACol).arg(MaxRows).arg(MaxCols));
    }
}

void TSheetData::AddNumber(int ARow, int ACol, double AValue, int AFormatIndex)
{
    TStoredCell cell;
    cell.Format = AFormatIndex;
    const double cents = AValue * 100;
    if (std::isfinite(AValue) && std::trunc(AValue) == AValue && std::fabs(AValue) < MaxExactInteger) {
        cell.Kind = skInteger;
        cell.Integer = std::int64_t(AValue);
    } else if (std::isfinite(cents) && std::trunc(cents) == cents && std::fabs(cents) < MaxExactInteger
               && double(std::int64_t(cents)) / 100 == AValue) {
        cell.Kind = skCents;
        cell.Integer = std::int64_t(cents);
    } else {
        cell.Kind = skDouble;
        cell.Number = AValue;
    }
    Add(ARow, ACol, cell);
}

std::uint32_t TSheetData::Pool(const QString& AText)
{
    const auto found = FPoolIndex.constFind(AText);
    if (found != FPoolIndex.constEnd())
        return *found;
    const auto index = std::uint32_t(FPool.size());
    FPool.push_back(AText);
    FPoolIndex.insert(AText, index);
    return index;
}

void TSheetData::AddPooled(int ARow, int ACol, const QString& AText, int AFormatIndex, TStoredKind AKind)
{
    CheckPosition(ARow, ACol);
    TStoredCell cell;
    cell.Format = AFormatIndex;
    cell.Kind = AKind;
    cell.Index = Pool(AText);
    Add(ARow, ACol, cell);
}

void TSheetData::AddString(int ARow, int ACol, const QString& AText, int AFormatIndex)
{
    AddPooled(ARow, ACol, AText, AFormatIndex, skPooled);
}

void TSheetData::AddSharedString(int ARow, int ACol, int AStringIndex, int AFormatIndex)
{
    if (AStringIndex < 0 || std::size_t(AStringIndex) >= FSharedStrings.size()) {
        Fail(QStringLiteral("the cell in row %1, column %2 names shared string %3, but the workbook "
                            "has %4")
                 .arg(ARow).arg(ACol).arg(AStringIndex).arg(FSharedStrings.size()));
    }
    TStoredCell cell;
    cell.Format = AFormatIndex;
    cell.Kind = skShared;
    cell.Index = std::uint32_t(AStringIndex);
    Add(ARow, ACol, cell);
}

void TSheetData::AddBoolean(int ARow, int ACol, bool AValue, int AFormatIndex)
{
    TStoredCell cell;
    cell.Format = AFormatIndex;
    cell.Kind = skBoolean;
    cell.Flag = AValue;
    Add(ARow, ACol, cell);
}

void TSheetData::AddError(int ARow, int ACol, const QString& AErrorText, int AFormatIndex)
{
    AddPooled(ARow, ACol, AErrorText, AFormatIndex, skError);
}

void TSheetData::AddBlank(int ARow, int ACol, int AFormatIndex)
{
    TStoredCell cell;
    cell.Format = AFormatIndex;
    Add(ARow, ACol, cell);
}

void TSheetData::AddMergedRange(const TXlsCellRange& ARange)
{
    CheckPosition(ARange.Top, ARange.Left);
    CheckPosition(ARange.Bottom, ARange.Right);
    FMerged.Add(ARange);
}

void TSheetData::SetAutoFilterRange(const TXlsCellRange& ARange)
{
    CheckPosition(ARange.Top, ARange.Left);
    CheckPosition(ARange.Bottom, ARange.Right);
    FAutoFilter = ARange;
}

void TSheetData::Add(int ARow, int ACol, TStoredCell ACell)
{
    CheckPosition(ARow, ACol);
    if (ACell.Format < -1)
        ACell.Format = -1;
    ACell.Col = ACol;
    if (FBlocks.empty() || FBlocks.back().Row != ARow || ACol <= FLastCol) {
        if (!FBlocks.empty() && ARow <= FBlocks.back().Row)
            FInOrder = false;
        FBlocks.push_back({ARow, 0, FData.size()});
        FLastCol = 0;
        FLastFormat = -1;
    }
    Encode(ACell, FLastCol, FLastFormat);
    ++FBlocks.back().CellCount;
    FLastCol = ACol;
    FLastFormat = ACell.Format;
    FRowCount = std::max(FRowCount, ARow);
    FColCount = std::max(FColCount, ACol);
}

void TSheetData::Encode(const TStoredCell& ACell, int APreviousCol, int APreviousFormat)
{
    std::uint8_t header = ACell.Kind;
    if (ACell.Col == APreviousCol + 1)
        header |= NextColumnFlag;
    if (ACell.Format == APreviousFormat)
        header |= SameFormatFlag;
    if (ACell.Kind == skBoolean && ACell.Flag)
        header |= TrueFlag;
    FData.push_back(header);
    if (!(header & NextColumnFlag))
        PutVarint(FData, std::uint64_t(ACell.Col - APreviousCol));
    if (!(header & SameFormatFlag))
        PutVarint(FData, std::uint64_t(std::int64_t(ACell.Format) + 1));
    switch (ACell.Kind) {
    case skDouble: {
        std::uint8_t bytes[sizeof(double)];
        std::memcpy(bytes, &ACell.Number, sizeof bytes);
        FData.insert(FData.end(), bytes, bytes + sizeof bytes);
        break;
    }
    case skInteger:
    case skCents:
        PutVarint(FData, ZigZag(ACell.Integer));
        break;
    case skShared:
    case skPooled:
    case skError:
        PutVarint(FData, ACell.Index);
        break;
    case skBlank:
    case skBoolean:
        break;
    }
}

TSheetData::TStoredCell TSheetData::Decode(std::size_t& APosition, int APreviousCol, int APreviousFormat) const
{
    TStoredCell cell;
    const std::uint8_t header = FData[APosition++];
    cell.Kind = TStoredKind(header & KindMask);
    cell.Flag = header & TrueFlag;
    cell.Col = (header & NextColumnFlag) ? APreviousCol + 1 : APreviousCol + int(GetVarint(FData, APosition));
    cell.Format = (header & SameFormatFlag) ? APreviousFormat : int(std::int64_t(GetVarint(FData, APosition)) - 1);
    switch (cell.Kind) {
    case skDouble:
        std::memcpy(&cell.Number, FData.data() + APosition, sizeof(double));
        APosition += sizeof(double);
        break;
    case skInteger:
        cell.Integer = UnZigZag(GetVarint(FData, APosition));
        cell.Number = double(cell.Integer);
        break;
    case skCents:
        cell.Integer = UnZigZag(GetVarint(FData, APosition));
        cell.Number = double(cell.Integer) / 100;
        break;
    case skShared:
    case skPooled:
    case skError:
        cell.Index = std::uint32_t(GetVarint(FData, APosition));
        break;
    case skBlank:
    case skBoolean:
        break;
    }
    return cell;
}

void TSheetData::Finish()
{
    FMerged.Finish();
    if (!FInOrder)
        RebuildInOrder();
    FData.shrink_to_fit();
    FBlocks.shrink_to_fit();
    FCursor = TCursor();
}

void TSheetData::RebuildInOrder()
{
    struct TPlaced {
        int Row;
        std::size_t Sequence;
        TStoredCell Cell;
    };
    std::vector<TPlaced> cells;
    for (const TRowBlock& block : FBlocks) {
        std::size_t position = block.Offset;
        int col = 0;
        int format = -1;
        for (std::uint32_t i = 0; i < block.CellCount; ++i) {
            TStoredCell cell = Decode(position, col, format);
            col = cell.Col;
            format = cell.Format;
            cells.push_back({block.Row, cells.size(), cell});
        }
    }
    std::sort(cells.begin(), cells.end(), [](const TPlaced& A, const TPlaced& B) {
        if (A.Row != B.Row)
            return A.Row < B.Row;
        return A.Cell.Col != B.Cell.Col ? A.Cell.Col < B.Cell.Col : A.Sequence < B.Sequence;
    });
    FData.clear();
    FBlocks.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TPlaced& placed = cells[i];
        const bool overwritten = i + 1 < cells.size() && cells[i + 1].Row == placed.Row
                                 && cells[i + 1].Cell.Col == placed.Cell.Col;
        if (overwritten)
            continue;
        Add(placed.Row, placed.Cell.Col, placed.Cell);
    }
    FInOrder = true;
}

const TSheetData::TRowBlock* TSheetData::FindBlock(int ARow) const
{
    // Reads go along a row and then to the next one: try there before searching.
    for (std::size_t near = FCursor.Block; near < FBlocks.size() && near <= FCursor.Block + 1; ++near) {
        if (FBlocks[near].Row == ARow)
            return &FBlocks[near];
    }
    const auto found = std::lower_bound(FBlocks.begin(), FBlocks.end(), ARow,
                                        [](const TRowBlock& B, int ARowValue) { return B.Row < ARowValue; });
    return found != FBlocks.end() && found->Row == ARow ? &*found : nullptr;
}

int TSheetData::CellCountInRow(int ARow) const
{
    const TRowBlock* block = FindBlock(ARow);
    return block ? int(block->CellCount) : 0;
}

void TSheetData::SeekCursor(const TRowBlock& ABlock, int ACol) const
{
    const auto blockIndex = std::size_t(&ABlock - FBlocks.data());
    if (FCursor.Block != blockIndex || ACol < FCursor.Last.Col) {
        FCursor = TCursor();
        FCursor.Block = blockIndex;
        FCursor.Position = ABlock.Offset;
    }
    while (FCursor.Last.Col < ACol && FCursor.Decoded < ABlock.CellCount) {
        std::size_t position = FCursor.Position;
        const TStoredCell next = Decode(position, FCursor.Last.Col, FCursor.Last.Format);
        if (next.Col > ACol)
            return;
        FCursor.Position = position;
        FCursor.Last = next;
        ++FCursor.Decoded;
    }
}

int TSheetData::NextColInRow(int ARow, int AAfterCol) const
{
    const TRowBlock* block = FindBlock(ARow);
    if (!block)
        return 0;
    SeekCursor(*block, AAfterCol);
    if (FCursor.Last.Col <= AAfterCol) {
        if (FCursor.Decoded == block->CellCount)
            return 0;
        FCursor.Last = Decode(FCursor.Position, FCursor.Last.Col, FCursor.Last.Format);
        ++FCursor.Decoded;
    }
    return FCursor.Last.Col;
}

bool TSheetData::Cell(int ARow, int ACol, TCellValue& AValue, int& AFormatIndex) const
{
    AValue = TCellValue();
    AFormatIndex = -1;
    const TRowBlock* block = FindBlock(ARow);
    if (!block)
        return false;
    SeekCursor(*block, ACol);
    const TStoredCell& cell = FCursor.Last;
    if (cell.Col != ACol)
        return false;
    AFormatIndex = cell.Format;
    Value(cell, AValue);
    return true;
}

void TSheetData::Value(const TStoredCell& ACell, TCellValue& AValue) const
{
    switch (ACell.Kind) {
    case skBlank:
        AValue.Kind = TCellKind::Empty;
        AValue.Text.clear();
        break;
    case skDouble:
    case skInteger:
    case skCents:
        AValue.Kind = TCellKind::Number;
        AValue.Number = ACell.Number;
        AValue.Text.clear();
        break;
    case skShared:
        AValue.Kind = TCellKind::String;
        AValue.Text = FSharedStrings[ACell.Index];
        break;
    case skPooled:
        AValue.Kind = TCellKind::String;
        AValue.Text = FPool[ACell.Index];
        break;
    case skBoolean:
        AValue.Kind = TCellKind::Boolean;
        AValue.Number = ACell.Flag ? 1 : 0;
        AValue.Text.clear();
        break;
    case skError:
        AValue.Kind = TCellKind::Error;
        AValue.Text = FPool[ACell.Index];
        break;
    }
}

void TSheetData::RowCells(int ARow, std::vector<TRowCell>& ACells) const
{
    const auto block = std::lower_bound(FBlocks.begin(), FBlocks.end(), ARow,
                                        [](const TRowBlock& B, int ARowValue) { return B.Row < ARowValue; });
    const std::uint32_t count = block != FBlocks.end() && block->Row == ARow ? block->CellCount : 0;
    ACells.resize(count);
    std::size_t position = count ? block->Offset : 0;
    int col = 0;
    int format = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TStoredCell cell = Decode(position, col, format);
        col = cell.Col;
        format = cell.Format;
        TRowCell& out = ACells[i];
        out.Col = cell.Col;
        out.Format = cell.Format;
        out.Number = cell.Number;
        out.Text = nullptr;
        switch (cell.Kind) {
        case skBlank:
            out.Kind = TCellKind::Empty;
            break;
        case skDouble:
        case skInteger:
        case skCents:
            out.Kind = TCellKind::Number;
            break;
        case skShared:
            out.Kind = TCellKind::String;
            out.Text = &FSharedStrings[cell.Index];
            break;
        case skPooled:
            out.Kind = TCellKind::String;
            out.Text = &FPool[cell.Index];
            break;
        case skBoolean:
            out.Kind = TCellKind::Boolean;
            out.Number = cell.Flag ? 1 : 0;
            break;
        case skError:
            out.Kind = TCellKind::Error;
            out.Text = &FPool[cell.Index];
            break;
        }
    }
}

std::size_t TSheetData::CellBytes() const
{
    return FData.capacity() + FBlocks.capacity() * sizeof(TRowBlock);
}
