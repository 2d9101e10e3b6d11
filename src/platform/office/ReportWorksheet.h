#pragma once

#include "ReportNumber.h"

#include <QImage>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class ReportWorkbook;

// A cell's address as the spreadsheet writes it: row 3 of column 2 is "B3".
QString CellAddress(int ARow, int ACol);

// A cell of a report sheet: its text, the number the text stands for, if any, and whether its
// font is bold.
struct ReportCell {
    QString Text;
    std::optional<ReportNumber> Number;
    bool Bold = false;
};

// A picture whose top-left corner sits on a cell (1-based).
struct ReportPicture {
    int Row = 1;
    int Col = 1;
    QImage Image;
};

// One worksheet of a report workbook, with what the spreadsheet report does to a sheet: text
// cells, bold fonts, column widths, row heights, the selected cell and pasting at it.
// A text that the workbook's regional settings write as a number, an amount or a percentage
// becomes that number, as a spreadsheet takes a typed or pasted text (NumberOfCellText); every
// other text stays text, never a formula.
// Rows and columns are 1-based, as the spreadsheet counts them. What a spreadsheet cannot hold
// (a cell outside the sheet, a text longer than a cell takes, a width or height out of range)
// throws OfficeError and changes nothing, as the spreadsheet program refuses it.
class ReportWorksheet {
public:
    static constexpr int MaxRow = 1048576;
    static constexpr int MaxCol = 16384;
    static constexpr qsizetype MaxCellLength = 32767;
    static constexpr double DefaultColumnWidth = 8.43;  // characters of the default font
    static constexpr double MaxColumnWidth = 255;
    static constexpr double DefaultRowHeight = 15;  // points
    static constexpr double MaxRowHeight = 409;

    ReportWorksheet(const ReportWorksheet&) = delete;
    ReportWorksheet& operator=(const ReportWorksheet&) = delete;

    const QString& Name() const { return FName; }
    // A name the spreadsheet refuses (see ReportWorkbook) throws OfficeError; the sheet keeps
    // its name.
    void SetName(const QString& AName);
    // Makes this the sheet the workbook shows when it is opened.
    void Activate();

    QString Cell(int ARow, int ACol) const;
    // An empty text empties the cell.
    void SetCell(int ARow, int ACol, const QString& AText);
    // Gives a cell whose text stands for a number rounded for display the value it was rounded
    // from, in the text's units (ExactNumberOfCellText): the cell keeps its text and the format
    // that shows it. A cell whose text is no number stays text.
    void SetExactNumber(int ARow, int ACol, double AExact);
    bool IsBold(int ARow, int ACol) const;
    void SetBold(int ARow, int ACol, bool ABold);
    double ColumnWidth(int ACol) const;
    void SetColumnWidth(int ACol, double AWidth);
    double RowHeight(int ARow) const;
    void SetRowHeight(int ARow, double AHeight);

    void Select(int ARow, int ACol);
    int SelectedRow() const { return FSelectedRow; }
    int SelectedCol() const { return FSelectedCol; }
    // Pastes the text of a grid from the selected cell on: cells separated by tabs, rows by
    // CR LF. The text's last line end adds no row.
    void PasteText(const QString& AText);
    // Pastes a picture with its top-left corner on the selected cell.
    void PastePicture(const QImage& APicture);

    // Widens each column to the longest text that must show whole in it: a number, which a
    // spreadsheet shows as "###" when it does not fit, or a text with a filled cell on its
    // right, which would be cut there (a text beside empty cells runs on over them). A column
    // keeps a greater width of its own and grows to MaxColumnWidth at most.
    void FitColumnsToTexts();

    // The first row the sheet's window shows (set through ReportWorkbook::SetScrollRow).
    int ScrollRow() const { return FScrollRow; }

    // What the writer writes: cells by (row, column) in row order, widths and heights that
    // differ from the defaults, pictures in the order pasted.
    const std::map<std::pair<int, int>, ReportCell>& Cells() const { return FCells; }
    const std::map<int, double>& ColumnWidths() const { return FColumnWidths; }
    const std::map<int, double>& RowHeights() const { return FRowHeights; }
    const std::vector<ReportPicture>& Pictures() const { return FPictures; }

private:
    friend class ReportWorkbook;
    ReportWorksheet(ReportWorkbook& ABook, const QString& AName);

    void CheckCell(int ARow, int ACol) const;
    void CheckText(int ARow, int ACol, const QString& AText) const;
    void StoreCell(int ARow, int ACol, const QString& AText);

    ReportWorkbook& FBook;
    QString FName;
    std::map<std::pair<int, int>, ReportCell> FCells;
    std::map<int, double> FColumnWidths;
    std::map<int, double> FRowHeights;
    std::vector<ReportPicture> FPictures;
    int FSelectedRow = 1;
    int FSelectedCol = 1;
    int FScrollRow = 1;
};
