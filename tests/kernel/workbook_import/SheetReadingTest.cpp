// What the import reads from the range: names, texts by value kind, dropped rows, the date
// columns, the money column and the range dialog.
#include "ImportFixture.h"
#include "ModelText.h"
#include "ParallelRun.h"

#include "Conversions.h"
#include "IniFile.h"

#include <QSet>
#include "ZipParts.h"

#include <gmock/gmock.h>

namespace {

using SheetReading = ImportFixture;

TEST_F(SheetReading, NamesTakeTheTextOfTheGroupAboveThem)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_merge_range(sheet, 0, 0, 0, 1, "North", nullptr);
    worksheet_merge_range(sheet, 0, 2, 0, 3, "South", nullptr);
    WriteRow(sheet, 2, {"Shop", "Sum", "Shop", "Sum"});
    WriteRow(sheet, 3, {"a", 1.0, "b", 2.0});
    book.Close();
    EXPECT_FALSE(Import(book.FileName()));  // the settings step was declined
    EXPECT_EQ(Row(0), QStringList({"Shop, North", "Sum, North", "Shop, South", "Sum, South"}));
    EXPECT_EQ(Row(1), QStringList({"a", "1", "b", "2"}));
}

TEST_F(SheetReading, AHeaderMergedAcrossColumnsTakesItsFirstColumnAndKeepsTheMoneyPaired)
{
    // Names in row 1, "Amount" merged over two columns as are the amounts below it.
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    lxw_format* money = book.NumberFormat("$#,##0.00");
    WriteRow(sheet, 1, {"Name"});
    worksheet_merge_range(sheet, 0, 1, 0, 2, "Amount", nullptr);
    WriteRow(sheet, 1, {"City"}, nullptr, 4);
    for (int row = 2; row <= 3; ++row) {
        WriteRow(sheet, row, {"a"});
        worksheet_merge_range(sheet, lxw_row_t(row - 1), 1, lxw_row_t(row - 1), 2, "", money);
        WriteRow(sheet, row, {1234.5 * row}, money, 2);
        WriteRow(sheet, row, {"Kyiv"}, nullptr, 4);
    }
    book.Close();
    Import(book.FileName());
    EXPECT_EQ(Fin.HeaderData().HeaderBottom, 1);
    EXPECT_EQ(Row(0), QStringList({"Name", "Amount", "City"}));
    EXPECT_EQ(Row(1), QStringList({"a", "2469", "Kyiv"}));
    EXPECT_EQ(Fin.MoneyIndex(), 1);
}

TEST_F(SheetReading, TextsFollowTheValueKind)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    lxw_format* date = book.NumberFormat("dd.mm.yyyy");
    lxw_format* dateTime = book.NumberFormat("yyyy-mm-dd hh:mm");
    lxw_format* grouped = book.NumberFormat("#,##0.00");
    WriteRow(sheet, 1, {"Date", "When", "Amount", "Flag", "Note"});
    lxw_datetime day = {2024, 3, 5, 0, 0, 0};
    lxw_datetime moment = {2024, 3, 5, 14, 30, 0};
    worksheet_write_datetime(sheet, 1, 0, &day, date);
    worksheet_write_datetime(sheet, 1, 1, &moment, dateTime);
    WriteRow(sheet, 2, {1234567.891}, grouped, 3);
    worksheet_write_boolean(sheet, 1, 3, 1, nullptr);
    WriteRow(sheet, 2, {"text"}, nullptr, 5);
    // A later unformatted number in a date column is a date as well.
    WriteRow(sheet, 3, {45000.0, 45000.25, 0.5, "", "x"});
    book.Close();
    Import(book.FileName());
    const FormatSettings us = TestFormats::UnitedStates();
    EXPECT_EQ(Row(1), QStringList({"3/5/2024", DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0), us),
                                   "1234567.891", "TRUE", "text"}));
    EXPECT_EQ(Row(2), QStringList({DateToStr(45000, us), DateTimeToStr(45000.25, us), "0.5", "", "x"}));
}

TEST_F(SheetReading, ADateFormatFirstSeenAfterTheProbedRowsLeavesANumberColumn)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    lxw_format* date = book.NumberFormat("dd.mm.yyyy");
    WriteRow(sheet, 1, {"Name", "Serial"});
    for (int row = 2; row <= 120; ++row) {
        WriteRow(sheet, row, {"a"});
        WriteRow(sheet, row, {45000.0}, row <= 100 ? nullptr : date, 2);
    }
    book.Close();
    Import(book.FileName());
    ASSERT_EQ(Fin.InitialData.RowCount(), 120);
    EXPECT_EQ(Fin.InitialData.Cell(119, 1), QStringLiteral("45000"));
}

TEST_F(SheetReading, TheRightmostCurrencyOrGroupedNumberOfTheFirstRowIsTheMoneyColumn)
{
    struct TCase {
        const char* Left;
        const char* Right;
        int MoneyIndex;
    };
    for (const TCase& c : {TCase{"#,##0.00", "$#,##0.00", 2}, TCase{"$#,##0", "0.00", 1}, TCase{"0", "General", -1}}) {
        SCOPED_TRACE(c.Left);
        XlsxBook book(Path());
        lxw_worksheet* sheet = book.AddSheet();
        WriteRow(sheet, 1, {"Name", "Left", "Right"});
        WriteRow(sheet, 2, {"a"});
        WriteRow(sheet, 2, {12345.0}, book.NumberFormat(c.Left), 2);
        WriteRow(sheet, 2, {67890.0}, book.NumberFormat(c.Right), 3);
        WriteRow(sheet, 3, {"b", 1.0, 2.0});
        book.Close();
        Fin.SetMoneyIndex(-1);
        Fin.SetHeaderData(THeaderData());
        Import(book.FileName());
        EXPECT_EQ(Fin.MoneyIndex(), c.MoneyIndex);
        EXPECT_EQ(Row(1), QStringList({"a", "12345", "67890"}));
    }
}

TEST_F(SheetReading, BlankAndMarkerRowsAreDroppedAndMergedDownValuesStayInTheirFirstRow)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "Group", "Amount"});
    WriteRow(sheet, 2, {"a", "g", 1.0});
    WriteRow(sheet, 3, {"  ", " "});
    WriteRow(sheet, 4, {"\u00A0"});
    WriteRow(sheet, 5, {"\u00A0", "h"});
    worksheet_merge_range(sheet, 5, 0, 7, 0, "merged", nullptr);
    WriteRow(sheet, 6, {"i", 2.0}, nullptr, 2);
    WriteRow(sheet, 7, {"j", 3.0}, nullptr, 2);
    WriteRow(sheet, 8, {"k", 4.0}, nullptr, 2);
    WriteRow(sheet, 9, {"b", "g", 5.0});
    book.Close();
    Import(book.FileName());
    const QString noValue = NoValueCell;
    ASSERT_EQ(Fin.InitialData.RowCount(), 7);
    EXPECT_EQ(Row(2), QStringList({noValue, "h", noValue}));
    EXPECT_EQ(Row(3), QStringList({"merged", "i", "2"}));
    EXPECT_EQ(Row(4), QStringList({"", "j", "3"}));
    EXPECT_EQ(Row(6), QStringList({"b", "g", "5"}));
}

TEST_F(SheetReading, DatesOfThe1904SystemKeepTheirDay)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Date", "Name"});
    WriteRow(sheet, 2, {42735.0}, book.NumberFormat("dd.mm.yyyy"));
    WriteRow(sheet, 2, {"a"}, nullptr, 2);
    WriteRow(sheet, 3, {42736.0, "b"});
    book.Close();
    ZipParts::ReplaceInPart(book.FileName(), "xl/workbook.xml", "<workbookPr", "<workbookPr date1904=\"1\"");
    Import(book.FileName());
    EXPECT_EQ(Row(1), QStringList({"1/1/2021", "a"}));
    EXPECT_EQ(Row(2), QStringList({"1/2/2021", "b"}));
}

TEST_F(SheetReading, TheRangeDialogIsAskedUnlessAProjectKeepsNoBottomOfItsOwn)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "Amount"});
    WriteRow(sheet, 2, {"a", 1.0});
    WriteRow(sheet, 3, {"b", 2.0});
    book.Close();

    bool busyInDialog = true;
    Fin.OnExcel = [&](TFinance*) {
        ++ExcelShown;
        busyInDialog = User.IsBusy();
        return ExcelAnswer;
    };
    ExcelAnswer = false;
    EXPECT_FALSE(Import(book.FileName()));
    EXPECT_FALSE(busyInDialog);
    EXPECT_EQ(ExcelShown, 1);
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);  // a cancel is silent
    EXPECT_EQ(Fin.XLApp, nullptr);
    EXPECT_FALSE(User.IsBusy());

    ExcelAnswer = true;
    IniFile project = IniFile::FromBytes({});
    project.WriteInteger("HeaderData", "DataTop", 2);
    Fin.SetIniFile(&project);
    Import(book.FileName());
    EXPECT_EQ(ExcelShown, 1);
    EXPECT_EQ(Fin.InitialData.RowCount(), 3);

    IniFile withBottom = IniFile::FromBytes({});
    withBottom.WriteInteger("HeaderData", "DataBottom", 2);
    Fin.SetIniFile(&withBottom);
    Import(book.FileName());
    EXPECT_EQ(ExcelShown, 2);
    EXPECT_FALSE(busyInDialog);
    EXPECT_FALSE(User.IsBusy());
    Fin.SetIniFile(nullptr);
}

// A workbook saved with a chart in front: where the range dialog is shown it opens on the
// first sheet that holds a table; where it is not, the reason names the sheets with data (five
// at most) and how to choose one.
TEST_F(SheetReading, AnActiveSheetWithoutATableLeadsToTheSheetsWithData)
{
    XlsxBook book(Path());
    lxw_worksheet* notes = book.AddSheet("Notes");
    WriteRow(notes, 1, {"Figures of the year"});
    std::vector<lxw_worksheet*> tables;
    for (const char* name : {"North", "South", "East", "West", "Centre", "Islands"}) {
        lxw_worksheet* sheet = book.AddSheet(name);
        WriteRow(sheet, 1, {"Name", "Amount"});
        WriteRow(sheet, 2, {name, 1.0});
        WriteRow(sheet, 3, {"b", 2.0});
        tables.push_back(sheet);
    }
    lxw_chart* chart = workbook_add_chart(book.Book(), LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "=North!$B$2:$B$3");
    lxw_chartsheet* chartSheet = workbook_add_chartsheet(book.Book(), "Chart");
    chartsheet_set_chart(chartSheet, chart);
    chartsheet_activate(chartSheet);
    book.Close();

    QString sheetShown;
    THeaderData rangeShown;
    Fin.OnExcel = [&](TFinance* AKernel) {
        sheetShown = AKernel->XLApp->SheetName(AKernel->XLApp->ActiveSheet());
        rangeShown = AKernel->HeaderData();
        return true;
    };
    EXPECT_FALSE(Import(book.FileName()));  // the settings step was declined
    EXPECT_EQ(sheetShown, "North");
    ExpectRange(rangeShown, 1, 1, 2, 3, 1, 2);
    EXPECT_EQ(Row(1), QStringList({"North", "1"}));

    // Nobody to show the dialog: the chart sheet is refused, naming the sheets with data.
    Fin.OnExcel = {};
    EXPECT_FALSE(Import(book.FileName()));
    EXPECT_EQ(User.FileCannotBeOpenedReasons,
              std::vector<QString>{"No table was found on the sheet \"Chart\". Sheets with data: \"North\", "
                                   "\"South\", \"East\", \"West\", \"Centre\", \u2026. To read one of them, open "
                                   "the workbook with File > Open and choose the sheet under \"Sheet\" in the window "
                                   "\"Check header and data\"."});
    EXPECT_EQ(Fin.XLApp, nullptr);
    EXPECT_FALSE(User.IsBusy());
}

// A sheet without a table ends with "The file cannot be opened" and the reason: the search
// says so when nobody chooses a range, and never proposes a range that ends above its start.
TEST_F(SheetReading, SheetsWithoutATableAreRefusedWithTheReason)
{
    XlsxBook book(Path());
    WriteRow(book.AddSheet("Notes"), 1, {"Report"});
    worksheet_write_string(book.AddSheet("Cut"), 5, 0, "note", nullptr);
    book.Close();
    XlsxBook table(Path("table.xlsx"));
    lxw_worksheet* sheet = table.AddSheet("Sales");
    WriteRow(sheet, 1, {"Name", "Amount"});
    WriteRow(sheet, 2, {"a", 1.0});
    WriteRow(sheet, 3, {"b", 2.0});
    table.Close();

    // Nobody to choose a range: the search's answer stands.
    Fin.OnExcel = {};
    EXPECT_FALSE(Import(book.FileName()));
    EXPECT_EQ(User.FileCannotBeOpenedReasons, std::vector<QString>{"No table was found on the sheet \"Notes\"."});
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
    EXPECT_EQ(Fin.XLApp, nullptr);
    EXPECT_FALSE(User.IsBusy());

    // The range dialog sees a proposal that does not end above its start, on each sheet it
    // selects, and learns that no table was found.
    std::vector<THeaderData> proposed;
    std::vector<bool> found;
    Fin.OnExcel = [&](TFinance* AKernel) {
        for (int s = 1; s <= 2; ++s) {
            AKernel->XLApp->SetActiveSheet(s);
            AKernel->SetHeaderData(THeaderData());
            AKernel->SearchHeaderAndData();
            proposed.push_back(AKernel->HeaderData());
            found.push_back(AKernel->TableFound());
        }
        return true;
    };
    User.FileCannotBeOpenedReasons.clear();
    EXPECT_FALSE(Import(book.FileName()));
    EXPECT_EQ(User.FileCannotBeOpenedReasons, std::vector<QString>{"No table was found on the sheet \"Cut\"."});
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(found, (std::vector<bool>{false, false}));
    ExpectRange(proposed[0], 1, 1, 2, 2, 1, 1);
    ExpectRange(proposed[1], 6, 6, 7, 7, 1, 1);

    // A table found, but the range chosen holds none of its rows.
    Fin.OnExcel = [](TFinance* AKernel) {
        THeaderData range = AKernel->HeaderData();
        EXPECT_TRUE(AKernel->TableFound());
        range.DataTop = 10;
        range.DataBottom = 12;
        AKernel->SetHeaderData(range);
        return true;
    };
    User.FileCannotBeOpenedReasons.clear();
    Fin.SetHeaderData(THeaderData());
    EXPECT_FALSE(Import(table.FileName()));
    EXPECT_EQ(User.FileCannotBeOpenedReasons, std::vector<QString>{"The rows read from the sheet \"Sales\" hold no table."});
}

// Long texts shown by many cells, among short ones and numbers formatted afresh for every
// cell: each cell holds its own whole text, and each text stands once in the table.
TEST_F(SheetReading, LongTextsSharedByManyCellsKeepTheirOwnTexts)
{
    std::vector<QByteArray> texts;
    for (int i = 0; i < 6; ++i)
        texts.push_back(QByteArray(200 + i, char('a' + i)) + " end " + QByteArray::number(i));
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Note", "Short", "N"});
    for (int row = 0; row < 300; ++row) {
        worksheet_write_string(sheet, lxw_row_t(row + 1), 0, texts[std::size_t(row % 6)].constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(row + 1), 1, row % 2 ? "odd" : "even", nullptr);
        worksheet_write_number(sheet, lxw_row_t(row + 1), 2, 1000.5 + row, nullptr);
    }
    book.Close();
    Fin.OnExcel = {};
    Import(book.FileName());
    ASSERT_EQ(Fin.InitialData.RowCount(), 301);
    for (int row = 0; row < 300; ++row) {
        ASSERT_EQ(Row(row + 1), (QStringList{QString::fromLatin1(texts[std::size_t(row % 6)]), row % 2 ? "odd" : "even",
                                             QString::number(1000.5 + row)}))
            << row;
    }
    EXPECT_EQ(Fin.InitialData.CellId(1, 0), Fin.InitialData.CellId(7, 0));
    EXPECT_EQ(Fin.InitialData.PoolSize(), 2 + 6 + 2 + 300);  // the empty text and NoValueCell first
}

TEST_F(SheetReading, ARangeReachingFarPastTheSheetReadsTheSheetOnly)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "Amount"});
    WriteRow(sheet, 2, {"a", 1.0});
    WriteRow(sheet, 3, {"b", 2.0});
    book.Close();
    // As a project or the range dialog might give it: no header rows, every row and column.
    Fin.OnExcel = [](TFinance* AFin) {
        AFin->SetHeaderData({-1, -1, -1'000'000'000, 1'000'000'000, -1'000'000'000, 1'000'000'000});
        return true;
    };
    Import(book.FileName());
    ASSERT_EQ(Fin.InitialData.RowCount(), 4);
    EXPECT_EQ(Fin.InitialData.Width(), 16384);
    EXPECT_EQ(Row(1).mid(0, 3), QStringList({"Name", "Amount", ""}));
    EXPECT_EQ(Row(3).mid(0, 2), QStringList({"b", "2"}));
}

TEST_F(SheetReading, ARangeOfMoreCellsThanTheProgramReadsIsRefusedWithoutTakingTheMemory)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    for (int col = 0; col < 16384; ++col)
        worksheet_write_string(sheet, 0, lxw_col_t(col), "Name", nullptr);
    worksheet_write_string(sheet, 1, 0, "a", nullptr);
    worksheet_write_string(sheet, 19999, 0, "z", nullptr);
    book.Close();
    try {
        Import(book.FileName());
        FAIL() << "a range of 16,384 columns by 20,000 rows was read";
    } catch (const WorkbookError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("more than the program reads"));
    }
    EXPECT_EQ(Fin.XLApp, nullptr);
    EXPECT_EQ(User.BeginBusyCalls, User.EndBusyCalls);
}

TEST_F(SheetReading, AFileThatIsNoWorkbookRaisesItsErrorBeforeTheCursorChanges)
{
    QFile file(Path("notes.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    EXPECT_THROW(Import(file.fileName()), WorkbookError);
    EXPECT_EQ(User.BeginBusyCalls, 0);
    EXPECT_EQ(Fin.XLApp, nullptr);
}

}  // namespace

// The rows after the probed ones are read on several threads, each range into a pool of its
// own: the table must be the one a single thread reads, every text with the id of its first
// appearance. The sheet mixes what each row can hold: dates, amounts of both signs, the same
// numbers in a date column and in a number column, long texts shared by many cells, rows of
// blanks and marker rows, and rows that continue a record.
TEST_F(SheetReading, ASheetReadOnSeveralThreadsGivesTheTableOfOneThread)
{
    XlsxBook book(Path(), true);
    lxw_worksheet* sheet = book.AddSheet();
    lxw_format* date = book.NumberFormat("m/d/yyyy");
    const QByteArray longText(80, 'L');
    worksheet_write_string(sheet, 0, 0, "Date", nullptr);
    worksheet_write_string(sheet, 0, 1, "Amount", nullptr);
    worksheet_write_string(sheet, 0, 2, "Name", nullptr);
    worksheet_write_string(sheet, 0, 3, "Count", nullptr);
    worksheet_write_string(sheet, 0, 4, "Note", nullptr);
    for (int row = 1; row <= 30000; ++row) {
        const lxw_row_t r = lxw_row_t(row);
        if (row % 1000 == 0) {
            worksheet_write_string(sheet, r, 0, " ", nullptr);  // a row of blanks
            continue;
        }
        if (row % 777 == 0) {
            worksheet_write_string(sheet, r, 0, "\u00A0", nullptr);  // continues the row before
            worksheet_write_string(sheet, r, 2, (row % 2 ? "Extra" : "\u00A0"), nullptr);
            continue;
        }
        worksheet_write_number(sheet, r, 0, 45000 + row % 400, date);
        worksheet_write_number(sheet, r, 1, (row % 3 ? 1 : -1) * (row % 997) / 4.0, nullptr);
        worksheet_write_string(sheet, r, 2, QByteArray("Name " + QByteArray::number(row % 53)).constData(), nullptr);
        worksheet_write_number(sheet, r, 3, 45000 + row % 400, nullptr);
        worksheet_write_string(sheet, r, 4, row % 5 ? longText.constData() : QByteArray::number(row).constData(), nullptr);
    }
    book.Close();

    const auto table = [&](unsigned AThreads) {
        SetParallelThreadLimit(AThreads);
        TFinance fin;
        fin.SetUserLink(&User);
        fin.SetFormat(TestFormats::UnitedStates());
        fin.OnExcel = [](TFinance*) { return true; };
        fin.OnShowSettings = [](TFinance*) { return false; };
        fin.LoadFromFile(book.FileName(), nullptr);
        SetParallelThreadLimit(8);
        return ModelText(fin);
    };
    const QString oneThread = table(1);
    EXPECT_TRUE(oneThread.contains(QStringLiteral("table: 29952 rows"))) << qPrintable(oneThread.left(200));
    EXPECT_EQ(oneThread, table(8));

    // A number's text is made once per value: a value and its negative stay apart, and so
    // do a number in the date column and the same number in the number column.
    Import(book.FileName());
    QSet<QString> amounts;
    for (int row = 1; row < Fin.InitialData.RowCount(); ++row)
        amounts.insert(Fin.InitialData.Cell(row, 1).toString());
    EXPECT_TRUE(amounts.contains(QStringLiteral("0.75")) && amounts.contains(QStringLiteral("-0.75")));
    EXPECT_EQ(Row(2), QStringList({QStringLiteral("3/17/2023"), QStringLiteral("0.5"), QStringLiteral("Name 2"),
                                   QStringLiteral("45002"), QString(longText)}));
    // The last row of the sheet kept (29,999) stands last, after the rows dropped before it.
    EXPECT_EQ(Row(Fin.InitialData.RowCount() - 1).mid(1), QStringList({QStringLiteral("22.25"), QStringLiteral("Name 1"),
                                                                    QStringLiteral("45399"), QString(longText)}));
}
