#include "SheetRangeSearch.h"

#include "Finance.h"
#include "SheetTexts.h"
#include "Workbook.h"

#include <algorithm>
#include <vector>

// The header, data and column range of the active sheet. The walks go over the cells the
// sheet stores rather than over every column of its used range, so a sparse sheet whose
// used range spans the whole grid is searched as fast as a dense one.

namespace {

bool HasText(const Workbook& ABook, int ARow, int ACol)
{
    return !TrimBlanks(ABook.GetStringFromCell(ARow, ACol)).isEmpty();
}

bool HoldsValue(const Workbook& ABook, int ARow, int ACol)
{
    int format = -1;
    return ABook.GetCellValue(ARow, ACol, format).Kind != TCellKind::Empty;
}

// Whether row ARow holds a non-blank text in columns 1 to ALastCol.
bool RowHasText(const Workbook& ABook, int ARow, int ALastCol)
{
    for (int col = ABook.NextColInRow(ARow, 0); col > 0 && col <= ALastCol; col = ABook.NextColInRow(ARow, col)) {
        if (HasText(ABook, ARow, col))
            return true;
    }
    return false;
}

// Of columns 1 to C of a row: the filled ones, and the ones inside a merge wider than a column.
void CountRow(const Workbook& ABook, int ARow, int C, int& AFilled, int& AMerged)
{
    AFilled = 0;
    for (int col = ABook.NextColInRow(ARow, 0); col > 0 && col <= C; col = ABook.NextColInRow(ARow, col)) {
        if (HasText(ABook, ARow, col))
            ++AFilled;
    }
    // Each column counts once, also where a damaged file lists a merge twice or overlapping.
    std::vector<TXlsCellRange> ranges = ABook.MergedRangesInRow(ARow);
    std::sort(ranges.begin(), ranges.end(),
              [](const TXlsCellRange& A, const TXlsCellRange& B) { return A.Left < B.Left; });
    AMerged = 0;
    int countedTo = 0;  // the last column counted so far
    for (const TXlsCellRange& range : ranges) {
        if (range.Right == range.Left)
            continue;
        const int from = std::max(range.Left, countedTo + 1);
        const int to = std::min(range.Right, C);
        if (to >= from) {
            AMerged += to - from + 1;
            countedTo = to;
        }
    }
}

// For each column 1 to C: whether it holds a value in some row before the last used one.
std::vector<bool> ColumnsWithValues(const Workbook& ABook, int R, int C)
{
    std::vector<bool> used(std::size_t(C) + 1, false);
    for (int row = 1; row < R; ++row) {
        for (int col = ABook.NextColInRow(row, 0); col > 0 && col <= C; col = ABook.NextColInRow(row, col)) {
            if (!used[std::size_t(col)] && HoldsValue(ABook, row, col))
                used[std::size_t(col)] = true;
        }
    }
    return used;
}

// Whether a row ends the data upward: its first cell with a value and a non-blank text lies
// left of the last column of the range and is not a total word.
bool IsLastDataRow(const Workbook& ABook, int ARow, int ALeft, int ARight)
{
    for (int col = ABook.NextColInRow(ARow, ALeft - 1); col > 0 && col <= ARight; col = ABook.NextColInRow(ARow, col)) {
        if (!HoldsValue(ABook, ARow, col))
            continue;
        const QString text = ABook.GetStringFromCell(ARow, col);
        if (TrimBlanks(text).isEmpty())
            continue;
        return col < ARight && !IsTotalWord(text);
    }
    return false;
}

// The first row holding a non-blank text in columns ALeft to ARight; 1 when there is none.
int FirstRowWithText(const Workbook& ABook, int R, int ALeft, int ARight)
{
    for (int row = 1; row <= R; ++row) {
        for (int col = ABook.NextColInRow(row, ALeft - 1); col > 0 && col <= ARight; col = ABook.NextColInRow(row, col)) {
            if (HasText(ABook, row, col))
                return row;
        }
    }
    return 1;
}

}  // namespace

TSheetRange FindSheetRange(const Workbook& ABook)
{
    const int C = ABook.ColCount();
    const int R = ABook.RowCount();
    const int half = C / 2;

    THeaderData found;
    int top = 1;
    int bottom = 0;
    bool headerFound = false;
    int merged = 0;
    for (int x = 1; x <= R; ++x) {
        const int previousMerged = merged;
        merged = 0;
        // The row below, as far as this row stores cells, tells whether a header can go on.
        if (x == R || !RowHasText(ABook, x + 1, ABook.ColCountInRow(x))) {
            headerFound = false;
            top = x + 1;
            continue;
        }
        int filled = 0;
        CountRow(ABook, x, C, filled, merged);
        const int empty = C - filled;
        bottom = x - 1;
        if (filled == 1)
            continue;  // a title in a single cell
        if (!headerFound && merged > 0 && empty - merged < half) {
            headerFound = true;
            top = x;
        }
        if (headerFound) {
            if (merged > 0 && merged == previousMerged) {
                // Data rows repeat the merges of the row before: the header ended above them.
                const TXlsCellRange above = ABook.CellMergedBounds(x - 1, 1);
                bottom = (x - 1) - (above.Bottom - above.Top + 1);
                break;
            }
            if (merged == 0) {
                bottom = x;
                break;
            }
            continue;
        }
        if (empty < half)
            break;
    }
    found.HeaderTop = top;
    found.HeaderBottom = std::max(bottom, top);
    found.DataTop = found.HeaderBottom + 1;
    const std::optional<TXlsCellRange> filter = ABook.AutoFilterRange();
    if (filter && filter->Top == found.DataTop)
        ++found.DataTop;

    const std::vector<bool> used = ColumnsWithValues(ABook, R, C);
    found.WidthLeft = 1;
    for (int c = 1; c <= C - 1; ++c) {
        found.WidthLeft = c;
        if (used[std::size_t(c)])
            break;
    }
    found.WidthRight = 1;
    for (int c = C; c >= 1; --c) {
        found.WidthRight = c;
        if (used[std::size_t(c)])
            break;
    }
    for (int x = R; x >= 1; --x) {
        found.DataBottom = x;
        if (IsLastDataRow(ABook, x, found.WidthLeft, found.WidthRight))
            break;
    }

    // No data row below a header (an empty sheet, a title with notes, a single column): the
    // proposal is the first row with a text in the columns found as the header and the rows
    // below it as data, so that the range never ends above its start.
    const bool tableFound = R > 0 && found.HeaderBottom < R && found.DataTop <= found.DataBottom;
    if (!tableFound) {
        found.HeaderTop = FirstRowWithText(ABook, R, found.WidthLeft, found.WidthRight);
        found.HeaderBottom = found.HeaderTop;
        found.DataTop = found.HeaderBottom + 1;
        found.DataBottom = std::max(found.DataBottom, found.DataTop);
    }
    return {found, tableFound};
}

void TFinance::SearchHeaderAndData()
{
    const TSheetRange found = FindSheetRange(*XLApp);
    FExcelCols = XLApp->ColCount();
    FTableFound = found.TableFound;
    if (FHeaderData.HeaderTop == -1)
        FHeaderData = found.Range;
    FDataBottomAuto = found.Range.DataBottom;
}

void TFinance::SearchSheet(int ASheet)
{
    XLApp->SetActiveSheet(ASheet);
    // The search keeps a range already found: the range of the sheet shown now is wanted.
    FHeaderData = THeaderData();
    SearchHeaderAndData();
}
