#pragma once

#include "MergedRanges.h"
#include "WorkbookReader.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The cells of one sheet in memory, compact enough for a million rows: each row is a run of
// variable-length records sorted by column (a header byte, the column and format index only
// when they differ from the cell before, and the value: whole numbers and amounts in cents
// as small integers, texts as an index into the shared strings or into the sheet's own
// pool). An ordinary cell takes 3 to 6 bytes.
class TSheetData final : public TSheetBuilder {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxCols = 16384;

    // The file and sheet names serve the error messages; the shared strings must outlive this.
    TSheetData(QString AFileName, QString ASheetName, const std::vector<QString>& ASharedStrings);

    void AddNumber(int ARow, int ACol, double AValue, int AFormatIndex) override;
    void AddString(int ARow, int ACol, const QString& AText, int AFormatIndex) override;
    void AddSharedString(int ARow, int ACol, int AStringIndex, int AFormatIndex) override;
    void AddBoolean(int ARow, int ACol, bool AValue, int AFormatIndex) override;
    void AddError(int ARow, int ACol, const QString& AErrorText, int AFormatIndex) override;
    void AddBlank(int ARow, int ACol, int AFormatIndex) override;
    void AddMergedRange(const TXlsCellRange& ARange) override;
    void SetAutoFilterRange(const TXlsCellRange& ARange) override;

    // Called once after the reader delivered every cell: puts rows delivered out of order in
    // place (a later cell at the same position wins) and releases spare capacity.
    void Finish();

    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    int CellCountInRow(int ARow) const;
    int NextColInRow(int ARow, int AAfterCol) const;
    // False when no cell is stored at that position.
    bool Cell(int ARow, int ACol, TCellValue& AValue, int& AFormatIndex) const;
    // Every cell stored in the row, in column order, without the cursor of the calls above:
    // safe on several threads once the sheet is finished.
    void RowCells(int ARow, std::vector<TRowCell>& ACells) const;
    TXlsCellRange MergedBounds(int ARow, int ACol) const { return FMerged.Containing(ARow, ACol); }
    std::vector<TXlsCellRange> MergedRangesInRow(int ARow) const { return FMerged.InRow(ARow); }
    const std::optional<TXlsCellRange>& AutoFilter() const { return FAutoFilter; }

    // Bytes held by the cell records and the row index (for measurements).
    std::size_t CellBytes() const;

private:
    enum TStoredKind : std::uint8_t { skBlank, skDouble, skInteger, skCents, skShared, skPooled, skBoolean, skError };

    struct TStoredCell {
        int Col = 0;
        int Format = -1;
        TStoredKind Kind = skBlank;
        bool Flag = false;            // a Boolean's value
        double Number = 0;            // skDouble
        std::int64_t Integer = 0;     // skInteger, skCents
        std::uint32_t Index = 0;      // skShared, skPooled, skError
    };
    struct TRowBlock {
        int Row = 0;
        std::uint32_t CellCount = 0;
        std::uint64_t Offset = 0;
    };
    // Where sequential reads along a row go on from.
    struct TCursor {
        std::size_t Block = SIZE_MAX;
        std::size_t Position = 0;
        std::uint32_t Decoded = 0;
        TStoredCell Last;  // the cell decoded last; Col 0 before the first
    };

    void Add(int ARow, int ACol, TStoredCell ACell);
    void CheckPosition(int ARow, int ACol) const;
    std::uint32_t Pool(const QString& AText);
    // A cell whose text (a string or an error's text) is kept in the sheet's own pool.
    void AddPooled(int ARow, int ACol, const QString& AText, int AFormatIndex, TStoredKind AKind);
    void Encode(const TStoredCell& ACell, int APreviousCol, int APreviousFormat);
    // Decodes the cell at APosition following a cell with the given column and format.
    TStoredCell Decode(std::size_t& APosition, int APreviousCol, int APreviousFormat) const;
    const TRowBlock* FindBlock(int ARow) const;
    // Puts the cursor on the block and decodes up to the last cell at or before ACol.
    void SeekCursor(const TRowBlock& ABlock, int ACol) const;
    // The value a stored cell holds.
    void Value(const TStoredCell& ACell, TCellValue& AValue) const;
    void RebuildInOrder();
    [[noreturn]] void Fail(const QString& AProblem) const;

    QString FFileName;
    QString FSheetName;
    const std::vector<QString>& FSharedStrings;
    std::vector<std::uint8_t> FData;
    std::vector<TRowBlock> FBlocks;
    // Encoder state of the block being filled.
    int FLastCol = 0;
    int FLastFormat = -1;
    bool FInOrder = true;
    int FRowCount = 0;
    int FColCount = 0;
    std::vector<QString> FPool;
    QHash<QString, std::uint32_t> FPoolIndex;
    TMergedRanges FMerged;
    std::optional<TXlsCellRange> FAutoFilter;
    mutable TCursor FCursor;
};
