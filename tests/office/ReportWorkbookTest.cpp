// The workbook model: sheets in order, the names a spreadsheet allows, cells and pasting.
#include "OfficeError.h"
#include "ReportWorkbook.h"

#include <gtest/gtest.h>

namespace {

// Adding a sheet after the first one puts it at position 2 and moves the earlier new sheet down.
// The order becomes All, Sheet3, Sheet2. Each added sheet becomes the active one.
TEST(ReportWorkbook, SheetsAreAddedAfterTheGivenSheetAndBecomeActive)
{
    ReportWorkbook book;
    ASSERT_EQ(book.SheetCount(), 1);
    ReportWorksheet& first = book.Sheet(1);
    EXPECT_EQ(first.Name(), "Sheet1");
    EXPECT_EQ(&book.ActiveSheet(), &first);
    first.SetName("All");

    ReportWorksheet& last = book.AddSheetAfter(first);
    EXPECT_EQ(last.Name(), "Sheet2");
    EXPECT_EQ(&book.ActiveSheet(), &last);
    ReportWorksheet& middle = book.AddSheetAfter(first);
    EXPECT_EQ(middle.Name(), "Sheet3");

    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(&book.Sheet(1), &first);
    EXPECT_EQ(&book.Sheet(2), &middle);
    EXPECT_EQ(&book.Sheet(3), &last);
    // Lookup by name ignores case, so "ALL" finds "All". The default name "Sheet1" no longer
    // matches after the rename. Index 4 is past the count of 3 and throws.
    EXPECT_EQ(&book.Sheet("ALL"), &first);
    EXPECT_THROW(book.Sheet("Sheet1"), OfficeError);
    EXPECT_THROW(book.Sheet(4), OfficeError);

    first.Activate();
    EXPECT_EQ(&book.ActiveSheet(), &first);
    // The workbook's scroll row goes to the active sheet alone: first gets 40, and last keeps the
    // default row 1.
    book.SetScrollRow(40);
    EXPECT_EQ(first.ScrollRow(), 40);
    EXPECT_EQ(last.ScrollRow(), 1);
}

TEST(ReportWorkbook, ANewSheetsDefaultNameIsNeverTaken)
{
    ReportWorkbook book;
    book.Sheet(1).SetName("Sheet2");
    // Sheet 1 already holds the name "Sheet2", so the next default skips to "Sheet3" instead of
    // repeating it.
    EXPECT_EQ(book.AddSheetAfter(book.Sheet(1)).Name(), "Sheet3");
}

TEST(ReportWorkbook, SheetNamesFollowTheSpreadsheetsRules)
{
    struct TCase {
        QString Name;
        bool Allowed;
    };
    const TCase cases[] = {
        {"Region", true},
        {QString(31, u'x'), true},
        {QString(32, u'x'), false},
        {"", false},
        {"a:b", false},
        {"a\\b", false},
        {"a/b", false},
        {"a?b", false},
        {"a*b", false},
        {"a[b", false},
        {"a]b", false},
        {"'quoted", false},
        {"quoted'", false},
        {"it's", true},
        {"tab\there", false},
        {"Продажи по регионам", true},
        {"ALL", false},       // another sheet's name, in other case
        {"sheet2", true},     // the sheet's own name, in other case
    };
    for (const TCase& c : cases) {
        // Each case gets a new workbook holding "All" and "Sheet2", so one accepted name cannot
        // block a later case.
        ReportWorkbook book;
        book.Sheet(1).SetName("All");
        ReportWorksheet& sheet = book.AddSheetAfter(book.Sheet(1));
        if (c.Allowed) {
            EXPECT_NO_THROW(sheet.SetName(c.Name)) << c.Name.toStdString();
            EXPECT_EQ(sheet.Name(), c.Name);
        } else {
            try {
                sheet.SetName(c.Name);
                ADD_FAILURE() << "allowed: " << c.Name.toStdString();
            } catch (const OfficeError& error) {
                // A refusal must be an OfficeError saying "cannot be named", and the sheet must
                // keep "Sheet2".
                EXPECT_NE(QString::fromStdString(error.what()).indexOf("cannot be named"), -1) << error.what();
            }
            EXPECT_EQ(sheet.Name(), "Sheet2");
        }
    }
}

TEST(ReportWorkbook, PastedGridTextFillsCellsFromTheSelection)
{
    ReportWorkbook book;
    ReportWorksheet& sheet = book.Sheet(1);
    sheet.SetCell(6, 3, "overwritten");
    sheet.SetBold(6, 3, true);
    sheet.Select(5, 2);
    // Tabs split columns and CRLF splits rows, starting from the selected cell (5,2). Row 7 begins
    // with an empty field, so (7,2) gets no text. Values such as "$1,234.00", "=1+1" and " 50 % "
    // are kept as typed, spaces included.
    sheet.PasteText("Region\tSum\tShare\r\nNorth\t$1,234.00\r\n\t=1+1\t 50 % \r\n");

    const std::map<std::pair<int, int>, QString> expected = {
        {{5, 2}, "Region"}, {{5, 3}, "Sum"},       {{5, 4}, "Share"},
        {{6, 2}, "North"},  {{6, 3}, "$1,234.00"}, {{7, 3}, "=1+1"}, {{7, 4}, " 50 % "},
    };
    // Every stored cell must be one of the expected ones or hold empty text. This shows no pasted
    // value landed outside the grid.
    for (const auto& [at, cell] : sheet.Cells())
        EXPECT_EQ(cell.Text, expected.count(at) ? expected.at(at) : QString()) << at.first << "," << at.second;
    EXPECT_EQ(sheet.Cell(7, 2), "");
    EXPECT_EQ(sheet.Cell(8, 2), "");  // the last line end adds no row
    EXPECT_TRUE(sheet.IsBold(6, 3));  // pasting text keeps the cell's font
}

TEST(ReportWorkbook, WhatASheetCannotHoldIsRefusedWhole)
{
    ReportWorkbook book;
    ReportWorksheet& sheet = book.Sheet(1);
    // Rows start at 1, so row 0 fails. A width of 256, a negative height and a null image are
    // refused too.
    EXPECT_THROW(sheet.SetCell(0, 1, "x"), OfficeError);
    EXPECT_THROW(sheet.SetCell(1, ReportWorksheet::MaxCol + 1, "x"), OfficeError);
    EXPECT_THROW(sheet.SetCell(1, 1, QString(ReportWorksheet::MaxCellLength + 1, u'x')), OfficeError);
    EXPECT_THROW(sheet.SetColumnWidth(1, 256), OfficeError);
    EXPECT_THROW(sheet.SetRowHeight(1, -1), OfficeError);
    EXPECT_THROW(sheet.PastePicture(QImage()), OfficeError);

    // Three lines from MaxRow - 1 would need row MaxRow + 1, and two columns from MaxCol would
    // need one more column. Both pastes are refused whole, so no cell is written.
    sheet.Select(ReportWorksheet::MaxRow - 1, 1);
    EXPECT_THROW(sheet.PasteText("a\r\nb\r\nc"), OfficeError);
    sheet.Select(1, ReportWorksheet::MaxCol);
    EXPECT_THROW(sheet.PasteText("a\tb"), OfficeError);
    EXPECT_TRUE(sheet.Cells().empty());
}

TEST(ReportWorkbook, SizesStartAtTheSpreadsheetsDefaults)
{
    ReportWorkbook book;
    ReportWorksheet& sheet = book.Sheet(1);
    // The defaults are a width of 8.43 and a height of 15. Tripling the width gives 8.43 × 3 =
    // 25.29, and column 2 keeps its default.
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth(1), 8.43);
    EXPECT_DOUBLE_EQ(sheet.RowHeight(1), 15);
    sheet.SetColumnWidth(1, sheet.ColumnWidth(1) * 3);
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth(1), 25.29);
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth(2), 8.43);
}

}  // namespace
