// Where the search finds the header, the data and the columns of a sheet.
#include "ImportFixture.h"

#include "ZipParts.h"
#include "pvConstants.h"

namespace {

using HeaderSearch = ImportFixture;

TEST_F(HeaderSearch, NamesInTheFirstRow)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "City", "Amount", "Date"});
    WriteRow(sheet, 2, {"a", "Kyiv", 10.0, "x"});
    WriteRow(sheet, 3, {"b", "Lviv", 20.0, "y"});
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 1, 2, 3, 1, 4);
}

TEST_F(HeaderSearch, ATitleAnEmptyRowAndNamesInTheThirdRow)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Sales report"});
    WriteRow(sheet, 3, {"Name", "City", "Amount"});
    WriteRow(sheet, 4, {"a", "Kyiv", 10.0});
    WriteRow(sheet, 5, {"b", "Lviv", 20.0});
    book.Close();
    ExpectRange(Search(book.FileName()), 3, 3, 4, 5, 1, 3);
}

TEST_F(HeaderSearch, ASingleCellTitleRightAboveTheNames)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Sales report"});
    WriteRow(sheet, 2, {"Name", "City", "Amount"});
    WriteRow(sheet, 3, {"a", "Kyiv", 10.0});
    WriteRow(sheet, 4, {"b", "Lviv", 20.0});
    book.Close();
    // The names become the first data row.
    ExpectRange(Search(book.FileName()), 1, 1, 2, 4, 1, 3);
}

TEST_F(HeaderSearch, TitleAboveElevenEmptyRowsInAThreeColumnSheet)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Report"});
    WriteRow(sheet, 12, {"Name", "City", "Amount"});
    WriteRow(sheet, 13, {"a", "Kyiv", 10.0});
    WriteRow(sheet, 14, {"b", "Lviv", 20.0});
    book.Close();
    ExpectRange(Search(book.FileName()), 12, 12, 13, 14, 1, 3);
}

TEST_F(HeaderSearch, TheRowBelowIsReadAsFarAsThisRowStoresCells)
{
    // Two cells stored per row, in columns 4 and 5: the row below is read in columns 1 and 2
    // only, finds nothing and restarts the header below each row, past the data. No table is
    // found, and instead of a header below the data the first row with a text is proposed.
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "Amount"}, nullptr, 4);
    WriteRow(sheet, 2, {"a", 10.0}, nullptr, 4);
    WriteRow(sheet, 3, {"b", 20.0}, nullptr, 4);
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 1, 2, 3, 4, 5);
    EXPECT_FALSE(Fin.TableFound());
}

TEST_F(HeaderSearch, TwoMergedGroupsOverFourNames)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_merge_range(sheet, 0, 0, 0, 1, "North", nullptr);
    worksheet_merge_range(sheet, 0, 2, 0, 3, "South", nullptr);
    WriteRow(sheet, 2, {"Shop", "Sum", "Shop", "Sum"});
    WriteRow(sheet, 3, {"a", 1.0, "b", 2.0});
    WriteRow(sheet, 4, {"c", 3.0, "d", 4.0});
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 2, 3, 4, 1, 4);
}

TEST_F(HeaderSearch, DataRowsRepeatingTheMergesOfTheRowBeforeEndTheHeader)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_merge_range(sheet, 0, 0, 0, 1, "Client", nullptr);
    WriteRow(sheet, 1, {"City", "Amount"}, nullptr, 3);
    for (int row = 1; row <= 3; ++row) {
        worksheet_merge_range(sheet, lxw_row_t(row), 0, lxw_row_t(row), 1, "someone", nullptr);
        WriteRow(sheet, row + 1, {"Kyiv", 10.0 * row}, nullptr, 3);
    }
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 1, 2, 4, 1, 4);
}

TEST_F(HeaderSearch, AMergeListedTwiceCountsItsColumnsOnce)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    worksheet_merge_range(sheet, 0, 0, 0, 1, "Client", nullptr);
    WriteRow(sheet, 1, {"City", "Amount"}, nullptr, 3);
    for (int row = 1; row <= 3; ++row) {
        worksheet_merge_range(sheet, lxw_row_t(row), 0, lxw_row_t(row), 1, "someone", nullptr);
        WriteRow(sheet, row + 1, {"Kyiv", 10.0 * row}, nullptr, 3);
    }
    book.Close();
    ZipParts::ReplaceInPart(book.FileName(), "xl/worksheets/sheet1.xml", "<mergeCell ref=\"A2:B2\"/>",
                            "<mergeCell ref=\"A2:B2\"/><mergeCell ref=\"A2:B2\"/>");
    // Row 2 still repeats the two merged columns of row 1 and ends the header.
    ExpectRange(Search(book.FileName()), 1, 1, 2, 4, 1, 4);
}

TEST_F(HeaderSearch, AnAutofilterOnTheFirstDataRowMovesTheDataDown)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 1, {"Name", "City", "Amount"});
    WriteRow(sheet, 2, {"(all)", "(all)", "(all)"});
    WriteRow(sheet, 3, {"a", "Kyiv", 10.0});
    WriteRow(sheet, 4, {"b", "Lviv", 20.0});
    worksheet_autofilter(sheet, 1, 0, 3, 2);
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 1, 3, 4, 1, 3);
}

TEST_F(HeaderSearch, TotalRowsAndValuesInTheLastColumnEndTheDataAbove)
{
    const QString savedTotal = STotal;
    STotal = QStringLiteral("Summe");
    for (const char* word : {"Total", "TOTAL:", " итого ", "Итого:", "summe", "SUMME:"}) {
        SCOPED_TRACE(word);
        XlsxBook book(Path());
        lxw_worksheet* sheet = book.AddSheet();
        WriteRow(sheet, 1, {"Name", "City", "Amount"});
        WriteRow(sheet, 2, {"a", "Kyiv", 10.0});
        WriteRow(sheet, 3, {"b", "Lviv", 20.0});
        WriteRow(sheet, 4, {word, "", 30.0});
        WriteRow(sheet, 6, {"", "", "note"});
        book.Close();
        Fin.SetHeaderData(THeaderData());
        ExpectRange(Search(book.FileName()), 1, 1, 2, 3, 1, 3);
    }
    STotal = savedTotal;
}

TEST_F(HeaderSearch, AValueOnlyInTheLastUsedRowDoesNotWidenTheColumns)
{
    XlsxBook book(Path());
    lxw_worksheet* sheet = book.AddSheet();
    WriteRow(sheet, 2, {"Name", "City", "Amount"}, nullptr, 2);
    WriteRow(sheet, 3, {"a", "Kyiv", 10.0}, nullptr, 2);
    WriteRow(sheet, 4, {"b", "Lviv", 20.0}, nullptr, 2);
    WriteRow(sheet, 5, {"signature"}, nullptr, 6);
    WriteRow(sheet, 5, {"remark"});
    book.Close();
    const THeaderData found = Search(book.FileName());
    EXPECT_EQ(found.WidthLeft, 2);
    EXPECT_EQ(found.WidthRight, 4);
    EXPECT_EQ(found.DataBottom, 4);
    EXPECT_EQ(Fin.HeaderData().DataBottom, 4);
    // The header walk finds none (the remark below the data restarts it past the last row):
    // the first row with a text stands as the header instead of a header below the data.
    EXPECT_FALSE(Fin.TableFound());
    ExpectRange(found, 2, 2, 3, 4, 2, 4);
}

TEST_F(HeaderSearch, ALaterSearchKeepsTheRangeAndRefreshesTheAutomaticBottom)
{
    XlsxBook book(Path());
    lxw_worksheet* first = book.AddSheet();
    lxw_worksheet* second = book.AddSheet();
    WriteRow(first, 1, {"Name", "City"});
    WriteRow(first, 2, {"a", "Kyiv"});
    WriteRow(second, 1, {"Name", "City"});
    for (int row = 2; row <= 9; ++row)
        WriteRow(second, row, {"b", "Lviv"});
    book.Close();
    ExpectRange(Search(book.FileName()), 1, 1, 2, 2, 1, 2);
    Fin.XLApp = OpenWorkbook(book.FileName(), Fin.Format());
    Fin.XLApp->SetActiveSheet(2);
    Fin.SearchHeaderAndData();
    Fin.XLApp.reset();
    // Only the automatic bottom follows the new sheet; the range stays the first search's.
    EXPECT_EQ(Fin.HeaderData().DataBottom, 2);
}

}  // namespace
