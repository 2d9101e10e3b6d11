/*
 * Holds one sheet in sparse maps: cells keyed by row and column with their text, bold flag and the
 * number a spreadsheet would read from that text, plus column widths, row heights, the selected
 * cell and pictures. Setters check addresses and texts before storing anything, so a refused call
 * leaves the sheet unchanged. The workbook supplies the regional settings and checks names.
 */
#include "ReportWorksheet.h"

#include "OfficeError.h"
#include "ReportWorkbook.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QString ColumnLetters(int ACol)
{
    QString letters;
    // Works in base 26 with no zero digit: 26 gives "Z", 27 gives "AA" and 28 gives "AB" (27 % 26
    // gives B, then the carry of 1 gives A).
    for (int n = ACol; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// The grid's rows, each split into its cells; a final line end closes the last row.
std::vector<QStringList> SplitGridText(const QString& AText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = AText.split(lineEnd);
    // Without this, a trailing line end would add an empty row; "a\tb\n" is one row of two cells,
    // and an empty text gives no rows.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    rows.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        rows.push_back(line.split(u'\t'));
    return rows;
}

// The width a text takes in characters of the default font, whose digits are one character
// wide each: letters vary around that and bold ones are wider, hence the margin.
double TextWidth(const QString& AText, bool ABold)
{
    // A four-character text needs six characters, plain or bold, since 4.4 and 4.8 both round up
    // to 5 before the one is added.
    return std::ceil(double(AText.size()) * (ABold ? 1.2 : 1.1)) + 1;
}

}  // namespace

QString CellAddress(int ARow, int ACol)
{
    return ColumnLetters(ACol) + QString::number(ARow);
}

ReportWorksheet::ReportWorksheet(ReportWorkbook& ABook, const QString& AName)
    : FBook(ABook), FName(AName)
{
}

void ReportWorksheet::SetName(const QString& AName)
{
    // This sheet is passed so that keeping its own name is allowed.
    const QString problem = FBook.SheetNameProblem(AName, this);
    if (!problem.isEmpty())
        RaiseOfficeError(QStringLiteral("The sheet \"%1\" cannot be named \"%2\": %3.").arg(FName, AName, problem));
    FName = AName;
}

void ReportWorksheet::Activate()
{
    FBook.FActive = this;
}

void ReportWorksheet::CheckCell(int ARow, int ACol) const
{
    if (ARow < 1 || ARow > MaxRow || ACol < 1 || ACol > MaxCol) {
        RaiseOfficeError(QStringLiteral("Sheet \"%1\": row %2, column %3 lies outside the sheet "
                                        "(rows 1 to %4, columns 1 to %5).")
                             .arg(FName).arg(ARow).arg(ACol).arg(MaxRow).arg(MaxCol));
    }
}

void ReportWorksheet::CheckText(int ARow, int ACol, const QString& AText) const
{
    if (AText.size() > MaxCellLength) {
        RaiseOfficeError(QStringLiteral("Sheet \"%1\", cell %2: a cell holds at most %3 characters, "
                                        "the text has %4.")
                             .arg(FName, CellAddress(ARow, ACol))
                             .arg(MaxCellLength)
                             .arg(AText.size()));
    }
}

void ReportWorksheet::StoreCell(int ARow, int ACol, const QString& AText)
{
    const std::pair key(ARow, ACol);
    // Every entry in the map has text or is bold, so clearing a plain cell drops its entry.
    if (AText.isEmpty()) {
        const auto found = FCells.find(key);
        if (found == FCells.end())
            return;
        found->second.Text.clear();
        found->second.Number.reset();
        if (!found->second.Bold)
            FCells.erase(found);
        return;
    }
    ReportCell& cell = FCells[key];
    cell.Text = AText;
    // The number is read again from the new text, which discards any exact value set earlier.
    cell.Number = NumberOfCellText(AText, FBook.Format());
}

QString ReportWorksheet::Cell(int ARow, int ACol) const
{
    const auto found = FCells.find({ARow, ACol});
    return found == FCells.end() ? QString() : found->second.Text;
}

void ReportWorksheet::SetCell(int ARow, int ACol, const QString& AText)
{
    CheckCell(ARow, ACol);
    CheckText(ARow, ACol, AText);
    StoreCell(ARow, ACol, AText);
}

void ReportWorksheet::SetExactNumber(int ARow, int ACol, double AExact)
{
    CheckCell(ARow, ACol);
    const auto found = FCells.find({ARow, ACol});
    // An exact value applies only to a cell with text; when that text reads as no number, the
    // cell's number becomes none.
    if (found != FCells.end() && !found->second.Text.isEmpty())
        found->second.Number = ExactNumberOfCellText(found->second.Text, AExact, FBook.Format());
}

bool ReportWorksheet::IsBold(int ARow, int ACol) const
{
    const auto found = FCells.find({ARow, ACol});
    return found != FCells.end() && found->second.Bold;
}

void ReportWorksheet::SetBold(int ARow, int ACol, bool ABold)
{
    CheckCell(ARow, ACol);
    if (ABold) {
        FCells[{ARow, ACol}].Bold = true;
        return;
    }
    const auto found = FCells.find({ARow, ACol});
    if (found == FCells.end())
        return;
    found->second.Bold = false;
    // An entry with neither text nor bold is removed.
    if (found->second.Text.isEmpty())
        FCells.erase(found);
}

double ReportWorksheet::ColumnWidth(int ACol) const
{
    const auto found = FColumnWidths.find(ACol);
    return found == FColumnWidths.end() ? DefaultColumnWidth : found->second;
}

void ReportWorksheet::SetColumnWidth(int ACol, double AWidth)
{
    CheckCell(1, ACol);
    // The range test is negated so that NaN is refused too.
    if (!(AWidth >= 0 && AWidth <= MaxColumnWidth)) {
        RaiseOfficeError(QStringLiteral("Sheet \"%1\", column %2: a column width lies between 0 and %3, not %4.")
                             .arg(FName, ColumnLetters(ACol))
                             .arg(MaxColumnWidth)
                             .arg(AWidth));
    }
    FColumnWidths[ACol] = AWidth;
}

double ReportWorksheet::RowHeight(int ARow) const
{
    const auto found = FRowHeights.find(ARow);
    return found == FRowHeights.end() ? DefaultRowHeight : found->second;
}

void ReportWorksheet::SetRowHeight(int ARow, double AHeight)
{
    CheckCell(ARow, 1);
    if (!(AHeight >= 0 && AHeight <= MaxRowHeight)) {
        RaiseOfficeError(QStringLiteral("Sheet \"%1\", row %2: a row height lies between 0 and %3 points, not %4.")
                             .arg(FName)
                             .arg(ARow)
                             .arg(MaxRowHeight)
                             .arg(AHeight));
    }
    FRowHeights[ARow] = AHeight;
}

void ReportWorksheet::Select(int ARow, int ACol)
{
    CheckCell(ARow, ACol);
    FSelectedRow = ARow;
    FSelectedCol = ACol;
}

void ReportWorksheet::PasteText(const QString& AText)
{
    const std::vector<QStringList> rows = SplitGridText(AText);
    if (rows.empty())
        return;
    qsizetype width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    // Refused as a whole, as a spreadsheet refuses a paste that does not fit.
    const auto lastRow = std::min<qsizetype>(FSelectedRow + qsizetype(rows.size()) - 1, MaxRow + 1);
    const auto lastCol = std::min<qsizetype>(FSelectedCol + width - 1, MaxCol + 1);
    // Each end is capped at one past the limit, so it fits an int and still fails the check: three
    // rows pasted at row MaxRow − 1 end at MaxRow + 1 and are refused.
    CheckCell(int(lastRow), int(lastCol));
    // Every text is checked before any is stored, so a refused paste changes nothing.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            CheckText(FSelectedRow + int(r), FSelectedCol + int(c), rows[r][c]);
    }
    // Empty cells in the pasted text clear the cells under them.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            StoreCell(FSelectedRow + int(r), FSelectedCol + int(c), rows[r][c]);
    }
}

void ReportWorksheet::FitColumnsToTexts()
{
    for (const auto& [at, cell] : FCells) {
        const auto [row, col] = at;
        // A non-number text with an empty cell to its right is skipped, since it can run on into
        // that cell; numbers, and texts with a neighbour, widen their column.
        if (cell.Text.isEmpty() || (!cell.Number && Cell(row, col + 1).isEmpty()))
            continue;
        // Widths only grow, up to MaxColumnWidth, so a column set wider by hand keeps its width.
        const double width = std::min(TextWidth(cell.Text, cell.Bold), MaxColumnWidth);
        if (width > ColumnWidth(col))
            FColumnWidths[col] = width;
    }
}

void ReportWorksheet::PastePicture(const QImage& APicture)
{
    if (APicture.isNull())
        RaiseOfficeError(QStringLiteral("Sheet \"%1\": the picture to paste is empty.").arg(FName));
    // The picture is anchored at the selected cell, and pictures are kept in the order they were
    // pasted.
    FPictures.push_back({FSelectedRow, FSelectedCol, APicture});
}
