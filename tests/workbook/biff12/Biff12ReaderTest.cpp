/*
 * Opens .xlsb fixtures, plus one package assembled from BIFF12 records, through OpenWorkbook with
 * United States formats. It then checks what the Workbook reports: sheet names, the active sheet,
 * cell values and kinds, the text GetStringFromCell shows, whether a cell's format is a date
 * format, merged bounds and the autofilter. Rows and columns are 1-based. Every value read goes to
 * whichever sheet SetActiveSheet last chose, so each check depends on the sheet selected before
 * it.
 */
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsbPackage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* AName)
{
    return QStringLiteral(TAVRISOL_FIXTURES "/workbooks/") + QLatin1String(AName);
}

std::unique_ptr<Workbook> Open(const QString& AFileName)
{
    return OpenWorkbook(AFileName, TestFormats::UnitedStates());
}

std::vector<QString> SheetNames(const Workbook& AWorkbook)
{
    std::vector<QString> names;
    // Sheets are numbered from 1 up to and including SheetCount.
    for (int s = 1; s <= AWorkbook.SheetCount(); ++s)
        names.push_back(AWorkbook.SheetName(s));
    return names;
}

TCellValue Value(const Workbook& AWorkbook, int ARow, int ACol)
{
    int format = 0;
    // GetCellValue also hands back the cell's format index through its third argument; Value drops
    // it.
    return AWorkbook.GetCellValue(ARow, ACol, format);
}

bool ShowsDate(const Workbook& AWorkbook, int ARow, int ACol)
{
    int format = 0;
    AWorkbook.GetCellValue(ARow, ACol, format);
    // The decision rests only on the format index that GetCellValue reports, not on the value, so
    // a cell whose value is Empty can still show a date.
    return Workbook::IsDateFormat(AWorkbook.FormatString(format));
}

TEST(Biff12Reader, DatesWithTheirFormatsInBothDateSystems)
{
    for (const char* name : {"date.xlsb", "date_1904.xlsb"}) {
        SCOPED_TRACE(name);
        const auto workbook = Open(Fixture(name));
        const bool date1904 = QLatin1String(name).contains(QLatin1String("1904"));
        EXPECT_EQ(workbook->Is1904(), date1904);
        EXPECT_EQ(SheetNames(*workbook), std::vector<QString>{"Sheet1"});
        EXPECT_EQ(workbook->RowCount(), 3);
        EXPECT_EQ(workbook->ColCount(), 2);
        // The same day is serial 44197 in the 1900 date system and 42735 in the 1904 one, 1462
        // apart, yet both files show "2021-01-01" below.
        EXPECT_EQ(Value(*workbook, 1, 1).Number, date1904 ? 42735 : 44197);
        EXPECT_EQ(workbook->GetStringFromCell(1, 1), "2021-01-01");
        EXPECT_EQ(workbook->GetStringFromCell(2, 1), "2021-01-02");
        EXPECT_TRUE(ShowsDate(*workbook, 1, 1));
        // An elapsed-hours format that shows "255:10:10" still counts as a date format.
        EXPECT_EQ(workbook->GetStringFromCell(3, 1), "255:10:10");
        EXPECT_TRUE(ShowsDate(*workbook, 3, 1));
        EXPECT_EQ(workbook->GetStringFromCell(1, 2), "15");
        EXPECT_FALSE(ShowsDate(*workbook, 1, 2));
        EXPECT_EQ(workbook->GetStringFromCell(3, 2), "17");
    }
}

TEST(Biff12Reader, EveryKindOfCellAndTheActiveSheet)
{
    const auto workbook = Open(Fixture("issues.xlsb"));
    EXPECT_EQ(SheetNames(*workbook), (std::vector<QString>{"datatypes", "issue2", "Sheet1", "issue5",
                                                           "issue6", "spc_chrs"}));
    // The active sheet is 1-based: 3 is "Sheet1", the third name listed above.
    EXPECT_EQ(workbook->ActiveSheet(), 3);
    workbook->SetActiveSheet(1);
    EXPECT_EQ(Value(*workbook, 1, 1).Number, 1);
    EXPECT_EQ(Value(*workbook, 2, 1).Number, 1.5);
    EXPECT_EQ(Value(*workbook, 3, 1).Kind, TCellKind::String);  // a formula's cached text
    EXPECT_EQ(workbook->GetStringFromCell(3, 1), "ab");
    EXPECT_EQ(Value(*workbook, 4, 1).Kind, TCellKind::Boolean);
    EXPECT_EQ(workbook->GetStringFromCell(4, 1), "FALSE");
    EXPECT_EQ(workbook->GetStringFromCell(5, 1), "test");  // a shared string
    EXPECT_EQ(workbook->GetStringFromCell(6, 1), "10/20/2016");
    EXPECT_TRUE(ShowsDate(*workbook, 6, 1));

    workbook->SetActiveSheet(4);
    EXPECT_EQ(Value(*workbook, 1, 1).Number, 0.5);
    // The shown text follows the cell's format rather than the stored number, so 0.5 appears as
    // "1".
    EXPECT_EQ(workbook->GetStringFromCell(1, 1), "1");

    // A cell stored only for its date format.
    workbook->SetActiveSheet(5);
    // Starting at -1 proves that GetCellValue writes the format index even when the cell's kind is
    // Empty.
    int format = -1;
    EXPECT_EQ(workbook->GetCellValue(6, 1, format).Kind, TCellKind::Empty);
    EXPECT_TRUE(Workbook::IsDateFormat(workbook->FormatString(format)));
    // The value-less formatted cell still counts as a column of row 6.
    EXPECT_EQ(workbook->ColCountInRow(6), 1);

    workbook->SetActiveSheet(6);
    EXPECT_EQ(workbook->GetStringFromCell(4, 1), "aaa ' aaa");
    EXPECT_EQ(workbook->GetStringFromCell(6, 1), QStringLiteral("\u263A"));
    EXPECT_EQ(workbook->GetStringFromCell(8, 1), QStringLiteral("àâéêèçöïî«»"));
}

TEST(Biff12Reader, SheetsOfEveryKindAndEmptySheets)
{
    const auto workbook = Open(Fixture("any_sheets.xlsb"));
    EXPECT_EQ(SheetNames(*workbook), (std::vector<QString>{"Visible", "Hidden", "VeryHidden", "Chart"}));
    // No sheet has been chosen yet, so RowCount reads the sheet that was active on opening.
    EXPECT_EQ(workbook->RowCount(), 5);
    EXPECT_EQ(Value(*workbook, 3, 2).Number, 6);
    EXPECT_EQ(workbook->GetStringFromCell(5, 1),
              "This workbook contains 4 sheets: Visible, Hidden, VeryHidden and Chart");
    workbook->SetActiveSheet(4);  // a chart sheet holds no cells
    EXPECT_EQ(workbook->RowCount(), 0);

    const auto eight = Open(Fixture("issue127.xlsb"));
    EXPECT_EQ(eight->SheetCount(), 8);
    EXPECT_EQ(eight->ActiveSheet(), 8);
    EXPECT_EQ(eight->SheetName(8), "Sheet8");

    const auto pictures = Open(Fixture("picture.xlsb"));
    EXPECT_EQ(SheetNames(*pictures), (std::vector<QString>{"Sheet1", "Sheet2"}));
    EXPECT_EQ(pictures->ActiveSheet(), 2);
    // RowCount reads the active sheet, Sheet2 here, which has no cell rows.
    EXPECT_EQ(pictures->RowCount(), 0);
}

TEST(Biff12Reader, FormulaResultsRkNumbersAndPartNamesInAnyCase)
{
    const auto formulas = Open(Fixture("issue_182.xlsb"));
    EXPECT_EQ(formulas->SheetName(1), "formula_vals");
    EXPECT_EQ(Value(*formulas, 1, 1).Number, 3);
    EXPECT_EQ(formulas->GetStringFromCell(2, 1), "Ab");
    EXPECT_EQ(formulas->GetStringFromCell(3, 1), "FALSE");

    // Numbers stored as hundredths.
    const auto numbers = Open(Fixture("issue_186.xlsb"));
    const double expected[] = {1.23, 12.34, 123.45, 1234.56, 12345.67};
    for (int row = 1; row <= 5; ++row)
        EXPECT_DOUBLE_EQ(Value(*numbers, row, 1).Number, expected[row - 1]) << row;
    EXPECT_EQ(numbers->GetStringFromCell(5, 1), "12345.67");

    // The shared strings part is named "SharedStrings.bin" there.
    EXPECT_EQ(Open(Fixture("issue_419.xlsb"))->GetStringFromCell(1, 1), "Hello");
}

TEST(Biff12Reader, PasswordProtectedWorkbookIsRefused)
{
    try {
        // The returned workbook is discarded; FAIL is reached only if Open returns instead of
        // throwing.
        Open(Fixture("pass_protected.xlsb"));
        FAIL() << "opened a password-protected workbook";
    } catch (const WorkbookError& error) {
        EXPECT_EQ(error.Fault(), TWorkbookFault::PasswordProtected) << error.what();
    }
}

// Records that the fixtures do not hold, in a copy of a real workbook: short cells, rich text,
// merged cells and an autofilter.
TEST(Biff12Reader, ShortCellsRichTextMergesAndAutofilter)
{
    using namespace Xlsb;
    QTemporaryDir folder;
    const QString file = folder.filePath("built.xlsb");
    // Record 0 opens a row whose 0-based index is its first four bytes. Record 7 puts shared
    // string 0 in column index 1, and each short cell then takes the next column, so they fill
    // columns 3 to 8 of row 1. Record 62 holds row 3's rich text.
    const QByteArray sheet = Sheet(
        Record(0, U32(0) + QByteArray(21, '\0'))
        + Record(7, Cell(1) + U32(0))
        + Record(17, ShortCell() + WideString("short text"))
        + Record(16, ShortCell(1) + Double(44197))
        + Record(13, ShortCell() + U32((123 << 2) | 0x02))
        + Record(15, ShortCell() + U8(1))
        + Record(14, ShortCell() + U8(0x07))
        + Record(12, ShortCell())
        + Record(0, U32(2) + QByteArray(21, '\0'))
        + Record(62, Cell(0) + U8(1) + WideString("rich") + U32(0))
        + Record(177, U32(1)) + Record(176, Range(2, 4, 0, 1)) + Record(178)
        + Record(161, Range(2, 9, 0, 7)) + Record(162));
    const QByteArray strings = Record(159, U32(1) + U32(1)) + Record(19, U8(0) + WideString("shared"))
        + Record(160);
    // date.xlsb supplies every part not replaced, including the styles in which format 1 shows a
    // date, as cell (1, 4) confirms.
    WritePackage(Fixture("date.xlsb"), file,
                 {{"xl/worksheets/sheet1.bin", sheet},
                  {"xl/sharedStrings.bin", strings},
                  {"xl/_rels/workbook.bin.rels", WorkbookRelationships("/xl/sharedStrings.bin")}});

    const auto workbook = Open(file);
    // Columns 2 to 7 hold values; the record 12 cell at column 8 is not counted here, while
    // ColCount below still reports 8.
    EXPECT_EQ(workbook->ColCountInRow(1), 7);
    EXPECT_EQ(workbook->GetStringFromCell(1, 2), "shared");
    EXPECT_EQ(workbook->GetStringFromCell(1, 3), "short text");
    EXPECT_EQ(workbook->GetStringFromCell(1, 4), "2021-01-01");
    // An RK value keeps two flag bits below the number: (123 << 2) | 0x02 reads back as the whole
    // number 123.
    EXPECT_EQ(Value(*workbook, 1, 5).Number, 123);
    EXPECT_EQ(workbook->GetStringFromCell(1, 6), "TRUE");
    EXPECT_EQ(workbook->GetStringFromCell(1, 7), "#DIV/0!");
    EXPECT_EQ(workbook->ColCount(), 8);
    EXPECT_EQ(workbook->GetStringFromCell(3, 1), "rich");
    // Range takes top, bottom, left and right, 0-based, while TXlsCellRange lists top, left,
    // bottom and right, 1-based. So Range(2, 4, 0, 1) becomes {3, 1, 5, 2}, and (4, 2) lies inside
    // it.
    EXPECT_EQ(workbook->CellMergedBounds(4, 2), (TXlsCellRange{3, 1, 5, 2}));
    // A cell outside every merge reports itself as its own bounds.
    EXPECT_EQ(workbook->CellMergedBounds(6, 2), (TXlsCellRange{6, 2, 6, 2}));
    ASSERT_TRUE(workbook->AutoFilterRange().has_value());
    // The autofilter's Range(2, 9, 0, 7) converts the same way, to {3, 1, 10, 8}.
    EXPECT_EQ(*workbook->AutoFilterRange(), (TXlsCellRange{3, 1, 10, 8}));
}

}  // namespace
