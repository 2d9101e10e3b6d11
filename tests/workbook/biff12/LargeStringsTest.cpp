// Many large shared strings, as a workbook written elsewhere may hold them: read whole, in
// .xlsx and .xlsb alike.
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsbPackage.h"
#include "XlsxBook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int StringCount = 30;
constexpr int Rows = 2000;
constexpr int Cols = 5;

// A text of about ten thousand characters, different for each index (pseudo-random letters,
// so that it compresses as real text does), with line breaks, which .xlsx stores as escapes,
// and characters XML must escape.
QString LargeText(int AIndex)
{
    QString text = QStringLiteral("Text %1 <&>\r\n").arg(AIndex);
    std::uint32_t state = 2654435761u * std::uint32_t(AIndex + 1);
    while (text.size() < 10000 + AIndex) {
        state = state * 1664525u + 1013904223u;
        const int pick = int(state >> 26);  // 0..63
        text += pick < 52 ? QChar(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[pick])
                          : QChar(u" \u00e9\u4e2d.,\n  ;:  "[pick - 52]);
    }
    return text;
}

// The string each cell of the grid shows: every string is used by many cells.
int StringOf(int ARow, int ACol)
{
    return (ARow * 7 + ACol * 3) % StringCount;
}

QString WriteXlsx(const QString& AFileName)
{
    XlsxBook book(AFileName);
    lxw_worksheet* sheet = book.AddSheet();
    std::vector<QByteArray> texts;
    for (int i = 0; i < StringCount; ++i)
        texts.push_back(LargeText(i).toUtf8());
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Cols; ++col)
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), texts[std::size_t(StringOf(row, col))].constData(), nullptr);
    }
    book.Close();
    return AFileName;
}

QString WriteXlsb(const QString& AFileName)
{
    using namespace Xlsb;
    QByteArray strings = Record(159, U32(Rows * Cols) + U32(StringCount));
    for (int i = 0; i < StringCount; ++i)
        strings += Record(19, U8(0) + WideString(LargeText(i)));
    strings += Record(160);
    QByteArray rows;
    for (int row = 0; row < Rows; ++row) {
        rows += Record(0, U32(std::uint32_t(row)) + QByteArray(21, '\0'));
        for (int col = 0; col < Cols; ++col)
            rows += Record(7, Cell(std::uint32_t(col)) + U32(std::uint32_t(StringOf(row, col))));
    }
    WritePackage(QStringLiteral(TAVRISOL_FIXTURES "/workbooks/date.xlsb"), AFileName,
                 {{"xl/worksheets/sheet1.bin", Sheet(rows)}, {"xl/sharedStrings.bin", strings},
                  {"xl/_rels/workbook.bin.rels", WorkbookRelationships("sharedStrings.bin")}});
    return AFileName;
}

// Many cells showing a few large shared strings: every cell reads its whole text, in both
// formats. (The kernel's import of such sheets cost the cells times the strings' length;
// bench/WorkbookOpenBench measures it on these files.)
TEST(LargeSharedStrings, AreReadWholeInXlsxAndXlsb)
{
    QTemporaryDir folder;
    std::vector<QString> texts;
    for (int i = 0; i < StringCount; ++i)
        texts.push_back(LargeText(i));
    for (const QString& file : {WriteXlsx(folder.filePath("large_strings.xlsx")),
                                WriteXlsb(folder.filePath("large_strings.xlsb"))}) {
        SCOPED_TRACE(file.toStdString());
        const auto book = OpenWorkbook(file, TestFormats::UnitedStates());
        ASSERT_EQ(book->RowCount(), Rows);
        ASSERT_EQ(book->ColCount(), Cols);
        for (int row = 0; row < Rows; ++row) {
            for (int col = 0; col < Cols; ++col)
                ASSERT_EQ(book->GetStringFromCell(row + 1, col + 1), texts[std::size_t(StringOf(row, col))]) << row << col;
        }
    }
}

}  // namespace
