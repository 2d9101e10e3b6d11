#pragma once

#include "TextPool.h"
#include "LargeBuffers.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// The source table as rows of strings: row 0 holds the column headers, rows 1 onward the
// data rows, each data row of the same width. Cell texts are interned: a table of a million
// rows keeps each distinct text once, and a cell is a 32-bit id into that pool, which also
// lets the build group cells by id. Texts read from the table are views into it: whatever
// outlives the table keeps a copy (toString()).
class TStringTable {
public:
    using TTextId = TTextPool::TTextId;
    static constexpr TTextId EmptyId = 0;

    TStringTable();

    // Empties the table and the pool.
    void Clear();
    // Starts a table with the given header and data width, room reserved for the data rows.
    void Reset(const QStringList& AHeader, int AWidth, int AReserveRows = 0);

    // Rows in all, the header row included; 0 for an empty table.
    int RowCount() const { return FHasHeader ? 1 + FDataRows : 0; }
    int DataRowCount() const { return FDataRows; }
    int Width() const { return FWidth; }
    // Cells in a row: the header's length for row 0, the width for a data row.
    int CellCount(int ARow) const { return ARow == 0 ? int(FHeader.size()) : FWidth; }

    QStringList& Header() { return FHeader; }
    const QStringList& Header() const { return FHeader; }

    // The text of a cell; a cell beyond its row reads empty. Valid until the table changes.
    QStringView Cell(int ARow, int ACol) const;
    TTextId CellId(int ARow, int ACol) const
    {
        if (ARow < 1 || ARow > FDataRows || unsigned(ACol) >= unsigned(FWidth))
            return EmptyId;
        return FCells[Index(ARow, ACol)];
    }
    // The cells of data row ARow, Width() of them, for loaders that fill rows whole.
    TTextId* RowIds(int ARow) { return FCells.data() + Index(ARow, 0); }
    const TTextId* RowIds(int ARow) const { return FCells.data() + Index(ARow, 0); }
    void SetCell(int ARow, int ACol, QStringView AText);
    void SetCellId(int ARow, int ACol, TTextId AId);

    // Appends an empty data row and answers its row index.
    int AppendRow();
    // Cuts or grows the data rows so that the table has ARowCount rows, header included.
    void SetRowCount(int ARowCount);
    // Grows the data rows like SetRowCount but leaves the cells of the new rows unset: the
    // caller sets every one of them.
    void SetRowCountForOverwrite(int ARowCount);
    void ReserveRows(int ADataRows);

    // The pool of distinct texts.
    TTextId Intern(QStringView AText) { return FPool.Intern(AText); }
    // Valid until the table is cleared.
    QStringView Text(TTextId AId) const { return FPool.Text(AId); }
    // The text as a QString that shares the table's characters, valid wherever it goes.
    QString SharedText(TTextId AId) const { return FPool.SharedText(AId); }
    // Takes APool as the table's pool, in place of the texts it had.
    void AdoptPool(TTextPool&& APool) { FPool = std::move(APool); }
    // Hands the pool over, for joining it with others; the table keeps an empty one, until
    // it adopts the joined pool.
    TTextPool ReleasePool() { return std::exchange(FPool, TTextPool()); }
    // Room for ATexts distinct texts in all, so that interning them grows nothing.
    void ReservePool(int ATexts) { FPool.Reserve(ATexts); }
    // Frees the lookup of texts once the table is filled; interning again rebuilds it.
    void ReleasePoolIndex() { FPool.ReleaseIndex(); }
    int PoolSize() const { return FPool.Size(); }

private:
    std::size_t Index(int ARow, int ACol) const { return std::size_t(ARow - 1) * FWidth + ACol; }

    bool FHasHeader = false;
    QStringList FHeader;
    int FWidth = 0;
    int FDataRows = 0;
    TBufferVector<TTextId> FCells;
    TTextPool FPool;
};
