/*
 * Checks the BIFF8 reader on .xls fixtures and on streams built record by record with SyntheticXls
 * inside a compound file. ReadGlobals gives sheet names, the 1-based active sheet, the date
 * system, shared strings and format tables. ReadSheet, given a 0-based sheet index, fills a
 * TCellLog keyed by 1-based row and column. The log stores numbers as their value, strings after
 * an apostrophe, shared strings as "#" plus index, errors after "!" and blanks as "_", along with
 * each cell's format index, merged ranges and the autofilter.
 */
#include "CellLog.h"
#include "SyntheticXls.h"

#include "biff8/Biff8Reader.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace SyntheticXls;

namespace {

QString Fixture(const char* AName)
{
    return QStringLiteral(TAVRISOL_FIXTURES "/workbooks/") + QLatin1String(AName);
}

TCellLog ReadSheet(TWorkbookReader& AReader, int ASheet)
{
    TCellLog log;
    AReader.ReadSheet(ASheet, log);
    return log;
}

QString ErrorOf(const std::function<void()>& AWork)
{
    // Only WorkbookError is caught. An empty result means AWork returned normally, so a later
    // contains check on it fails.
    try {
        AWork();
    } catch (const WorkbookError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

std::unique_ptr<TWorkbookReader> FromStream(const QByteArray& AStream)
{
    return CreateBiff8Reader(CompoundFileWith(QStringLiteral("Workbook"), AStream), QStringLiteral("test.xls"));
}

}  // namespace

TEST(Biff8Reader, ReadsSheetListActiveSheetAndDateSystem)
{
    struct TCase {
        const char* File;
        QStringList Sheets;
        int Active;
        bool Date1904;
    };
    // ActiveSheet is 1-based: issue127.xls has eight sheets and reports 8.
    const TCase cases[] = {
        {"issues.xls", {"datatypes", "Sheet1", "issue2", "issue5", "issue6"}, 2, false},
        {"date_1904.xls", {"Sheet1"}, 1, true},
        {"issue127.xls", {"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7", "Sheet8"}, 8, false},
        {"any_sheets.xls", {"Visible", "Hidden", "VeryHidden", "Chart"}, 1, false},
        {"issue343.xls", {QStringLiteral("Лист1")}, 1, false},
        {"issue219.xls", {QStringLiteral("工作表1")}, 1, false},
        {"capitalized_wbook_stream.xls", {"Sheet1"}, 1, false},
        {"misc_biff5_parsing.xls", {"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7",
                                    "Sheet8", "Sheet9", "Sheet10", "Sheet11"}, 10, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case opens a fresh reader, and the globals alone carry names, active sheet and date
        // system.
        const TWorkbookGlobals globals = CreateBiff8Reader(Fixture(c.File))->ReadGlobals();
        EXPECT_EQ(QStringList(globals.SheetNames.begin(), globals.SheetNames.end()), c.Sheets);
        EXPECT_EQ(globals.ActiveSheet, c.Active);
        EXPECT_EQ(globals.Date1904, c.Date1904);
    }
}

TEST(Biff8Reader, ReadsCellsWithTheirFormats)
{
    auto reader = CreateBiff8Reader(Fixture("issues.xls"));
    const TWorkbookGlobals globals = reader->ReadGlobals();
    const TCellLog log = ReadSheet(*reader, 0);
    EXPECT_EQ(log.At(1, 1), "1");
    EXPECT_EQ(log.At(2, 1), "1.5");
    // A formula's cached text result is logged like a plain string.
    EXPECT_EQ(log.At(3, 1), "'ab");
    EXPECT_EQ(log.At(4, 1), "FALSE");
    // The cell refers to shared string 3, which the globals resolve to "test".
    EXPECT_EQ(log.At(5, 1), "#3");
    EXPECT_EQ(globals.SharedStrings.at(3), "test");
    EXPECT_EQ(log.At(6, 1), "42663");
    EXPECT_EQ(log.Cells.size(), 6u);
    // The logged format is an XF index; XfNumberFormat maps it to number format 14, the built-in
    // short date.
    EXPECT_EQ(globals.XfNumberFormat.at(std::size_t(log.Formats.at({6, 1}))), 14);

    auto dates = CreateBiff8Reader(Fixture("date.xls"));
    const TWorkbookGlobals dateGlobals = dates->ReadGlobals();
    const TCellLog dateLog = ReadSheet(*dates, 0);
    EXPECT_EQ(dateLog.At(1, 1), "44197");
    // 10.632060185185185 days is 255 hours 10 minutes 10 seconds, the "255:10:10" that date.xlsb
    // shows.
    EXPECT_EQ(dateLog.At(3, 1), "10.632060185185185");
    const int dateFormat = dateGlobals.XfNumberFormat.at(std::size_t(dateLog.Formats.at({1, 1})));
    // The chain is XF index, then number format id, then NumberFormats for its text.
    EXPECT_EQ(dateGlobals.NumberFormats.at(dateFormat), "yyyy\\-mm\\-dd");
}

TEST(Biff8Reader, ReadsFormulaResultsMergedCellsAndAutoFilter)
{
    const TCellLog strings = ReadSheet(*CreateBiff8Reader(Fixture("xls_ref_String.xls")), 0);
    EXPECT_EQ(strings.At(3, 1), "'aa");
    EXPECT_EQ(strings.At(4, 1), "'bb");
    EXPECT_EQ(ReadSheet(*CreateBiff8Reader(Fixture("xls_formula.xls")), 0).At(3, 1), "110");

    const TCellLog merged = ReadSheet(*CreateBiff8Reader(Fixture("merge_cells.xls")), 0);
    // Merges come back in the order read, as top, left, bottom, right; (4, 4) is a blank inside
    // the third one.
    EXPECT_EQ(merged.Merged, (std::vector<TXlsCellRange>{{1, 1, 1, 2}, {2, 1, 4, 1}, {2, 2, 4, 4}}));
    EXPECT_EQ(merged.At(4, 4), "_");

    auto filtered = CreateBiff8Reader(Fixture("gh548_incorrect_sst_unique_count.xls"));
    // The first sheet has no autofilter, so the optional stays empty; only the second sheet has
    // one.
    EXPECT_FALSE(ReadSheet(*filtered, 0).AutoFilter);
    EXPECT_EQ(ReadSheet(*filtered, 1).AutoFilter, (TXlsCellRange{3, 1, 265, 8}));
}

TEST(Biff8Reader, ReadsChartSheetsAsEmpty)
{
    auto reader = CreateBiff8Reader(Fixture("any_sheets.xls"));
    // Cell (5, 1) refers to shared string 0.
    EXPECT_EQ(ReadSheet(*reader, 0).At(5, 1), "#0");
    // The chart sheet, index 3, yields no cells at all.
    EXPECT_TRUE(ReadSheet(*reader, 3).Cells.empty());
}

TEST(Biff8Reader, ReadsBiff5Workbooks)
{
    auto reader = CreateBiff8Reader(Fixture("biff5_write.xls"));
    EXPECT_EQ(reader->ReadGlobals().SheetNames, std::vector<QString>{"SheetJS"});
    const TCellLog log = ReadSheet(*reader, 0);
    EXPECT_EQ(log.At(1, 3), "3");
    EXPECT_EQ(log.At(2, 1), "TRUE");
    EXPECT_EQ(log.At(2, 4), "'sheetjs");
    EXPECT_EQ(log.At(3, 3), "41689.604166666664");
    EXPECT_EQ(ReadSheet(*CreateBiff8Reader(Fixture("issue_643_biff5_formula.xls")), 0).At(4, 2), "1");
}

TEST(Biff8Reader, RefusesPasswordProtectedAndOldWorkbooks)
{
    // Both fixtures, the .xlsx one included, must be refused specifically as PasswordProtected;
    // ADD_FAILURE fires only if ReadGlobals returns.
    for (const char* file : {"issue_385.xls", "pass_protected.xlsx"}) {
        SCOPED_TRACE(file);
        try {
            CreateBiff8Reader(Fixture(file))->ReadGlobals();
            ADD_FAILURE() << "read";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.Fault(), TWorkbookFault::PasswordProtected) << e.what();
        }
    }
    // A stream opening with record 0x0409 must be refused with a message mentioning "before Excel
    // 5".
    const QByteArray excel4 = Record(0x0409, U16(0) + U16(0x0005)) + Record(0x000A, {});
    EXPECT_TRUE(ErrorOf([&] { FromStream(excel4)->ReadGlobals(); }).contains("before Excel 5"));
}

TEST(Biff8Reader, ReadsEveryCellRecord)
{
    // Cell(row, col, xf) is 0-based. MULRK and MULBLANK keep only its row and first column,
    // through left(4), then give XF and value per column and end with the last column. So MULRK on
    // row 1, columns 0 to 1, gives (2, 1) = 7 and (2, 2) = -1. The row 7 formula takes its text
    // from the STRING record after the shared formula, continued in a CONTINUE record. Row 8's
    // formula gets no text before the NUMBER record, so it logs as empty text.
    const QByteArray sheet =
        Record(0x0203, Cell(0, 0, 1) + F64(2.5)) +                          // NUMBER
        Record(0x027E, Cell(0, 1, 2) + U32((1234 << 2) | 0x03)) +             // RK: 12.34
        Record(0x00BD, Cell(1, 0, 0).left(4) + U16(3) + U32((7 << 2) | 2) +  // MULRK: 7, -1
               U16(4) + U32(std::uint32_t(-1) << 2 | 2) + U16(1)) +
        Record(0x0201, Cell(2, 0, 5)) +                                     // BLANK
        Record(0x00BE, Cell(2, 1, 0).left(4) + U16(6) + U16(7) + U16(2)) +  // MULBLANK
        Record(0x0205, Cell(3, 0, 0) + QByteArray("\x01\x00", 2)) +         // BOOLERR: TRUE
        Record(0x0205, Cell(3, 1, 0) + QByteArray("\x07\x01", 2)) +         // BOOLERR: #DIV/0!
        Record(0x0204, Cell(4, 0, 0) + String16(QStringLiteral("Привет"))) +  // LABEL
        Record(0x0006, Cell(5, 0, 0) + F64(42) + QByteArray(6, '\0')) +     // FORMULA: number
        Record(0x0006, Cell(5, 1, 0) + QByteArray("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0')) +
        Record(0x0006, Cell(5, 2, 0) + QByteArray("\x02\x00\x2A\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0')) +
        Record(0x0006, Cell(5, 3, 0) + QByteArray("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0')) +
        Record(0x0006, Cell(6, 0, 0) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0')) +
        Record(0x04BC, QByteArray(10, '\0')) +  // a shared formula between FORMULA and STRING
        Record(0x0207, U16(7) + QByteArray(1, '\0') + "abc") + Record(0x003C, QByteArray("\x01", 1) + U16('d') +
                                                                             U16(0x0436) + U16('f') + U16('g')) +
        Record(0x0006, Cell(7, 0, 0) + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0')) +
        Record(0x0203, Cell(8, 0, 0) + F64(1)) +  // the text result above never came
        Record(0x00E5, U16(2) + U16(0) + U16(1) + U16(0) + U16(2) + U16(9) + U16(9) + U16(3) + U16(4));
    auto reader = FromStream(WorkbookStream({}, {{"S", sheet}}));
    ASSERT_EQ(reader->ReadGlobals().SheetNames, std::vector<QString>{"S"});
    const TCellLog log = ReadSheet(*reader, 0);
    const std::map<std::pair<int, int>, QString> expected = {
        {{1, 1}, "2.5"},         {{1, 2}, "12.34"},   {{2, 1}, "7"},        {{2, 2}, "-1"},
        {{3, 1}, "_"},           {{3, 2}, "_"},       {{3, 3}, "_"},        {{4, 1}, "TRUE"},
        {{4, 2}, "!#DIV/0!"},    {{5, 1}, QStringLiteral("'Привет")},        {{6, 1}, "42"},
        {{6, 2}, "TRUE"},        {{6, 3}, "!#N/A"},   {{6, 4}, "'"},        {{7, 1}, QStringLiteral("'abcdжfg")},
        {{8, 1}, "'"},           {{9, 1}, "1"}};
    EXPECT_EQ(log.Cells, expected);
    // Format 6 at (3, 2) is the first XF in the MULBLANK list, which starts at column index 1.
    EXPECT_EQ(log.Formats.at({3, 2}), 6);
    // The merge record holds a count of 2, then first row, last row, first column, last column:
    // (0, 1, 0, 2) becomes {1, 1, 2, 3}, and (9, 9, 3, 4) becomes {10, 4, 10, 5}.
    EXPECT_EQ(log.Merged, (std::vector<TXlsCellRange>{{1, 1, 2, 3}, {10, 4, 10, 5}}));
}

TEST(Biff8Reader, ReadsBiff5TextInItsCodePageAndTheAutoFilter)
{
    // Windows Cyrillic; the sheet's _FilterDatabase name over A1:C10 as an Excel 5 area reference.
    const QByteArray filterArea = QByteArray(1, '\x3B') + QByteArray(10, '\0') + U16(1) + U16(1) + U16(0) + U16(9) +
                                  QByteArray("\x00\x02", 2);
    const QByteArray globals = Record(0x0042, U16(1251)) +
                               Record(0x0018, U16(0x0021) + QByteArray(1, '\0') + QByteArray(1, '\x01') +
                                                  U16(std::uint16_t(filterArea.size())) + U16(0) + U16(1) +
                                                  QByteArray(4, '\0') + QByteArray(1, '\x0D') + filterArea);
    // A length of 6 and six single-byte characters, decoded through the code page set in the
    // globals.
    const QByteArray sheet = Record(0x0204, Cell(0, 0, 0) + U16(6) + "\xCF\xF0\xE8\xE2\xE5\xF2");
    auto reader = FromStream(WorkbookStream(globals, {{"Data", sheet}}, true));
    EXPECT_EQ(reader->ReadGlobals().SheetNames, std::vector<QString>{"Data"});
    const TCellLog log = ReadSheet(*reader, 0);
    EXPECT_EQ(log.At(1, 1), QStringLiteral("'Привет"));
    // The filter comes from the defined name in the globals, not from any record in the sheet.
    EXPECT_EQ(log.AutoFilter, (TXlsCellRange{1, 1, 10, 3}));
}

TEST(Biff8Reader, ReadsSharedStringsSplitAcrossContinueRecords)
{
    // "plain"; a rich string whose runs straddle the record boundary; a string begun
    // compressed and ended uncompressed; one with phonetic data; then an empty string.
    const QByteArray sst = U32(9) + U32(5) + String16(QStringLiteral("plain")) +
                           U16(4) + QByteArray("\x08", 1) + U16(2) + "rich" + U32(0x00010000);
    const QByteArray continue1 = U32(0x00030002) + U16(5) + QByteArray("\x00", 1) + "Hel";
    const QByteArray continue2 = QByteArray("\x01", 1) + U16('l') + U16(0x00F6) +
                                 U16(3) + QByteArray("\x04", 1) + U32(6) + "abc" + QByteArray(6, 'x') +
                                 String16({});
    const QByteArray globals = Record(0x00FC, sst) + Record(0x003C, continue1) + Record(0x003C, continue2);
    const QByteArray sheet = Record(0x00FD, Cell(0, 0, 0) + U32(2));
    auto reader = FromStream(WorkbookStream(globals, {{"S", sheet}}));
    const TWorkbookGlobals g = reader->ReadGlobals();
    // The total count says 9 but five unique strings are read, each joined whole across the
    // CONTINUE boundaries.
    EXPECT_EQ(g.SharedStrings, (std::vector<QString>{"plain", "rich", QStringLiteral("Hellö"), "abc", ""}));
    // The cell refers to index 2, the string that spans both CONTINUE records.
    EXPECT_EQ(ReadSheet(*reader, 0).At(1, 1), "#2");
}

TEST(Biff8Reader, ReadsAFullSheetBehindAnExtendedSectorIndex)
{
    // 65,536 rows of ten numbers: a 12 MB stream whose allocation table needs more sectors
    // than the header can list.
    QByteArray row;
    // Each NUMBER record is 18 bytes: a 4-byte record header, a 6-byte cell header and an 8-byte
    // double. So col * 18 + 4 is where each record's row field starts.
    for (int col = 0; col < 10; ++col)
        row += Record(0x0203, Cell(0, col, 0) + F64(col));
    QByteArray sheet;
    sheet.reserve(65536 * row.size());
    for (int r = 0; r < 65536; ++r) {
        for (int col = 0; col < 10; ++col)
            row.replace(col * 18 + 4, 2, U16(std::uint16_t(r)));
        sheet += row;
    }
    const QByteArray file = CompoundFileWith(QStringLiteral("Workbook"), WorkbookStream({}, {{"Big", sheet}}));
    // The header can list only 109 allocation-table sectors, each 512-byte sector holding 128
    // entries. A file larger than 109 * 128 * 512 bytes therefore needs the extended sector index.
    ASSERT_GT(file.size(), 109 * 128 * 512);
    auto reader = CreateBiff8Reader(file, QStringLiteral("big.xls"));
    reader->ReadGlobals();

    struct TLastCell : TCellLog {
        int Count = 0;
        // Every number is counted, but only the last cell is stored, keeping the log small across
        // 655,360 cells.
        void AddNumber(int ARow, int ACol, double AValue, int AFormatIndex) override
        {
            ++Count;
            if (ARow == 65536 && ACol == 10)
                TCellLog::AddNumber(ARow, ACol, AValue, AFormatIndex);
        }
    } log;
    reader->ReadSheet(0, log);
    // 65,536 rows of 10 numbers each give 655,360 cells.
    EXPECT_EQ(log.Count, 655360);
    EXPECT_EQ(log.At(65536, 10), "9");
}
