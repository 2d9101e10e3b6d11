/*
 * Keeps the header row as separate strings and every data cell as a text id in one flat row-major
 * vector, so data row r, column c sits at (r-1)*width+c, while the texts themselves live once each
 * in the pool. Reset and Clear prepare the table; AppendRow, SetRowCount and
 * SetRowCountForOverwrite change the number of rows; SetCell interns a data cell's text but stores
 * a header cell's text as it is.
 */
#include "StringTable.h"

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
    // Clearing alone would keep the capacity of a large table; shrinking frees the cell memory
    // too.
    FCells.shrink_to_fit();
    FPool.Clear();
}

void TStringTable::Reset(const QStringList& AHeader, int AWidth, int AReserveRows)
{
    Clear();
    FHasHeader = true;
    FHeader = AHeader;
    FWidth = AWidth;
    ReserveRows(AReserveRows);
}

QStringView TStringTable::Cell(int ARow, int ACol) const
{
    if (ARow == 0)
        return ACol >= 0 && ACol < FHeader.size() ? QStringView(FHeader[ACol]) : QStringView();
    return FPool.Text(CellId(ARow, ACol));
}

void TStringTable::SetCell(int ARow, int ACol, QStringView AText)
{
    if (ARow == 0) {
        // Writing past the header's end grows it with empty names up to that column.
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
    // The new row's cells are EmptyId, so the row reads empty until it is set.
    FCells.resize(FCells.size() + FWidth, EmptyId);
    return ++FDataRows;
}

void TStringTable::SetRowCount(int ARowCount)
{
    FHasHeader = ARowCount > 0;
    // ARowCount counts the header: 5 gives 4 data rows; 0 or less leaves no header and no rows.
    FDataRows = ARowCount > 0 ? ARowCount - 1 : 0;
    FCells.resize(std::size_t(FDataRows) * FWidth, EmptyId);
    if (!FHasHeader)
        FHeader.clear();
}

void TStringTable::SetRowCountForOverwrite(int ARowCount)
{
    FHasHeader = ARowCount > 0;
    FDataRows = ARowCount > 0 ? ARowCount - 1 : 0;
    // Unlike SetRowCount no fill value is given, so the new cells are whatever the resize leaves.
    FCells.resize(std::size_t(FDataRows) * FWidth);
    if (!FHasHeader)
        FHeader.clear();
}

void TStringTable::ReserveRows(int ADataRows)
{
    if (ADataRows > 0)
        FCells.reserve(std::size_t(ADataRows) * FWidth);
}
