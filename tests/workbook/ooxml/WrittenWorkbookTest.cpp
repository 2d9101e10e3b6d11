// Workbooks written by libxlsxwriter, read back through every operation of the facade.
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsxBook.h"
#include "ZipParts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WrittenWorkbook : public ::testing::Test {
protected:
    QString Path(const char* AName) const { return FDir.filePath(QString::fromLatin1(AName)); }
    std::unique_ptr<Workbook> Open(const QString& AFileName) const
    {
        return OpenWorkbook(AFileName, TestFormats::UnitedStates());
    }

    QTemporaryDir FDir;
};

TEST_F(WrittenWorkbook, CellsKeepTheirKindValueAndFormat)
{
    XlsxBook book(Path("values.xlsx"));
    lxw_worksheet* sheet = book.AddSheet("Data");
    lxw_format* amount = book.NumberFormat("#,##0.00");
    worksheet_write_string(sheet, 0, 0, "Name", nullptr);
    worksheet_write_number(sheet, 0, 1, 1234.5, amount);
    worksheet_write_number(sheet, 0, 2, -0.125, nullptr);
    worksheet_write_number(sheet, 0, 3, 1e300, nullptr);
    worksheet_write_boolean(sheet, 1, 0, 1, nullptr);
    worksheet_write_formula_num(sheet, 1, 1, "=B1*2", amount, 2469);
    worksheet_write_formula_str(sheet, 1, 2, "=A1&\"!\"", nullptr, "Name!");
    worksheet_write_blank(sheet, 1, 4, amount);
    char firstRun[] = "Ri";
    char secondRun[] = "ch";
    lxw_rich_string_tuple bold = {nullptr, firstRun};
    lxw_rich_string_tuple plain = {nullptr, secondRun};
    lxw_rich_string_tuple* runs[] = {&bold, &plain, nullptr};
    worksheet_write_rich_string(sheet, 3, 0, runs, nullptr);
    book.Close();

    const auto workbook = Open(book.FileName());
    EXPECT_EQ(workbook->RowCount(), 4);
    EXPECT_EQ(workbook->ColCount(), 5);
    EXPECT_EQ(workbook->ColCountInRow(1), 4);
    EXPECT_EQ(workbook->ColCountInRow(2), 4);  // the blank cell counts: it holds a format
    EXPECT_EQ(workbook->ColCountInRow(3), 0);

    struct TExpected {
        int Row, Col;
        TCellKind Kind;
        double Number;
        QString Text;
    };
    const TExpected cases[] = {
        {1, 1, TCellKind::String, 0, "Name"},   {1, 2, TCellKind::Number, 1234.5, ""},
        {1, 3, TCellKind::Number, -0.125, ""},  {1, 4, TCellKind::Number, 1e300, ""},
        {2, 1, TCellKind::Boolean, 1, ""},      {2, 2, TCellKind::Number, 2469, ""},
        {2, 3, TCellKind::String, 0, "Name!"},  {2, 5, TCellKind::Empty, 0, ""},
        {4, 1, TCellKind::String, 0, "Rich"},   {3, 3, TCellKind::Empty, 0, ""},
    };
    for (const TExpected& c : cases) {
        int format = -2;
        const TCellValue value = workbook->GetCellValue(c.Row, c.Col, format);
        SCOPED_TRACE(testing::Message() << "row " << c.Row << " col " << c.Col);
        EXPECT_EQ(value.Kind, c.Kind);
        EXPECT_EQ(value.Number, c.Number);
        EXPECT_EQ(value.Text, c.Text);
    }
    int format = 0;
    workbook->GetCellValue(3, 3, format);
    EXPECT_EQ(format, -1);  // no cell there
    workbook->GetCellValue(2, 5, format);
    EXPECT_EQ(workbook->FormatString(format), "#,##0.00");
    workbook->GetCellValue(1, 1, format);
    EXPECT_EQ(workbook->FormatString(format), "General");
    EXPECT_EQ(workbook->GetStringFromCell(1, 2), "1,234.50");
    EXPECT_EQ(workbook->GetStringFromCell(3, 3), "");
}

TEST_F(WrittenWorkbook, DatesFollowTheirFormatsAndTheSerialRules)
{
    XlsxBook book(Path("dates.xlsx"));
    lxw_worksheet* sheet = book.AddSheet();
    lxw_format* builtInDate = workbook_add_format(book.Book());
    format_set_num_format_index(builtInDate, 14);
    lxw_format* customDate = book.NumberFormat("dd.mm.yyyy hh:mm");
    lxw_datetime moment = {2024, 2, 29, 13, 30, 0};
    worksheet_write_datetime(sheet, 0, 0, &moment, builtInDate);
    worksheet_write_datetime(sheet, 0, 1, &moment, customDate);
    worksheet_write_number(sheet, 0, 2, 45351, book.NumberFormat("0.00%"));
    book.Close();

    const auto workbook = Open(book.FileName());
    EXPECT_FALSE(workbook->Is1904());
    int format = -1;
    const TCellValue value = workbook->GetCellValue(1, 1, format);
    ASSERT_EQ(value.Kind, TCellKind::Number);
    EXPECT_DOUBLE_EQ(workbook->SerialToDate(value.Number), EncodeDate(2024, 2, 29) + EncodeTime(13, 30, 0));
    EXPECT_TRUE(Workbook::IsDateFormat(workbook->FormatString(format)));
    workbook->GetCellValue(1, 2, format);
    EXPECT_EQ(workbook->FormatString(format), "dd.mm.yyyy hh:mm");
    EXPECT_TRUE(Workbook::IsDateFormat(workbook->FormatString(format)));
    workbook->GetCellValue(1, 3, format);
    EXPECT_FALSE(Workbook::IsDateFormat(workbook->FormatString(format)));

    // The 1900 system's serial 59 is 28 February 1900 and 61 is 1 March 1900.
    EXPECT_DOUBLE_EQ(workbook->SerialToDate(59), EncodeDate(1900, 2, 28));
    EXPECT_DOUBLE_EQ(workbook->SerialToDate(61), EncodeDate(1900, 3, 1));
    EXPECT_DOUBLE_EQ(workbook->SerialToDate(1), EncodeDate(1900, 1, 1));
}

TEST_F(WrittenWorkbook, MergedRangesAndTheAutofilterAreFoundFromAnyCell)
{
    XlsxBook book(Path("merged.xlsx"));
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_merge_range(sheet, 1, 1, 2, 3, "Group", nullptr);  // B2:D3
    worksheet_merge_range(sheet, 5, 0, 5, 1, "Pair", nullptr);   // A6:B6
    worksheet_autofilter(sheet, 3, 0, 9, 4);                      // A4:E10
    book.Close();

    const auto workbook = Open(book.FileName());
    const TXlsCellRange group{2, 2, 3, 4};
    EXPECT_EQ(workbook->CellMergedBounds(2, 2), group);
    EXPECT_EQ(workbook->CellMergedBounds(3, 4), group);
    EXPECT_EQ(workbook->CellMergedBounds(6, 2), (TXlsCellRange{6, 1, 6, 2}));
    EXPECT_EQ(workbook->CellMergedBounds(4, 4), (TXlsCellRange{4, 4, 4, 4}));
    EXPECT_EQ(workbook->CellMergedBounds(2, 5), (TXlsCellRange{2, 5, 2, 5}));
    ASSERT_TRUE(workbook->AutoFilterRange().has_value());
    EXPECT_EQ(*workbook->AutoFilterRange(), (TXlsCellRange{4, 1, 10, 5}));
    EXPECT_EQ(workbook->GetStringFromCell(2, 2), "Group");
}

TEST_F(WrittenWorkbook, SheetsAreNamedAndReadWhenTheyBecomeActive)
{
    XlsxBook book(Path("sheets.xlsx"));
    lxw_worksheet* first = book.AddSheet("First");
    lxw_worksheet* second = book.AddSheet("Second");
    worksheet_write_string(first, 0, 0, "one", nullptr);
    worksheet_write_string(second, 2, 1, "two", nullptr);
    worksheet_activate(second);
    book.Close();

    const auto workbook = Open(book.FileName());
    ASSERT_EQ(workbook->SheetCount(), 2);
    EXPECT_EQ(workbook->SheetName(1), "First");
    EXPECT_EQ(workbook->SheetName(2), "Second");
    EXPECT_EQ(workbook->ActiveSheet(), 2);
    EXPECT_EQ(workbook->GetStringFromCell(3, 2), "two");
    EXPECT_FALSE(workbook->AutoFilterRange().has_value());
    workbook->SetActiveSheet(1);
    EXPECT_EQ(workbook->RowCount(), 1);
    EXPECT_EQ(workbook->GetStringFromCell(1, 1), "one");
    EXPECT_THROW(workbook->SetActiveSheet(3), WorkbookError);
}

TEST_F(WrittenWorkbook, InlineStringsOfAStreamedWorkbookRead)
{
    // In constant-memory mode the writer stores strings inline in the sheet.
    XlsxBook book(Path("inline.xlsx"), true);
    lxw_worksheet* sheet = book.AddSheet();
    for (int row = 0; row < 300; ++row) {
        worksheet_write_string(sheet, row, 0, row % 2 ? "odd" : "even", nullptr);
        worksheet_write_number(sheet, row, 2, row * 0.01, nullptr);
    }
    book.Close();

    const auto workbook = Open(book.FileName());
    EXPECT_EQ(workbook->RowCount(), 300);
    EXPECT_EQ(workbook->ColCount(), 3);
    EXPECT_EQ(workbook->GetStringFromCell(300, 1), "odd");
    int format = 0;
    EXPECT_DOUBLE_EQ(workbook->GetCellValue(300, 3, format).Number, 2.99);
    EXPECT_EQ(workbook->GetCellValue(300, 2, format).Kind, TCellKind::Empty);
}

TEST_F(WrittenWorkbook, ASheetPartInUtf16Reads)
{
    XlsxBook book(Path("utf16.xlsx"));
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_write_string(sheet, 0, 0, "Київ & Zürich", nullptr);
    worksheet_write_number(sheet, 1, 1, 2.5, nullptr);
    book.Close();
    ZipParts::TParts parts = ZipParts::Read(book.FileName());
    for (auto& [name, data] : parts) {
        if (name == "xl/worksheets/sheet1.xml") {
            const QString text = QString::fromUtf8(data).replace("UTF-8", "UTF-16");
            data = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
    }
    ZipParts::Write(book.FileName(), parts);

    const auto workbook = Open(book.FileName());
    EXPECT_EQ(workbook->GetStringFromCell(1, 1), "Київ & Zürich");
    int format = 0;
    EXPECT_EQ(workbook->GetCellValue(2, 2, format).Number, 2.5);
}

}  // namespace
