// Workbooks written by Excel and other programs: each opens, or fails with a clear error.
#include "TestFormats.h"
#include "Workbook.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* AName)
{
    return QStringLiteral(TAVRISOL_FIXTURES "/workbooks/") + QString::fromLatin1(AName);
}

std::unique_ptr<Workbook> Open(const char* AName)
{
    return OpenWorkbook(Fixture(AName), TestFormats::UnitedStates());
}

// Reads every stored cell of every sheet, as the import would.
void ReadEverything(Workbook& AWorkbook)
{
    for (int sheet = 1; sheet <= AWorkbook.SheetCount(); ++sheet) {
        AWorkbook.SetActiveSheet(sheet);
        for (int row = 1; row <= AWorkbook.RowCount(); ++row) {
            int stored = 0;
            for (int col = AWorkbook.NextColInRow(row, 0); col > 0; col = AWorkbook.NextColInRow(row, col)) {
                ++stored;
                ASSERT_LE(col, AWorkbook.ColCount());
                int format = -1;
                AWorkbook.GetCellValue(row, col, format);
                AWorkbook.FormatString(format);
                AWorkbook.GetStringFromCell(row, col);
                AWorkbook.CellMergedBounds(row, col);
            }
            ASSERT_EQ(stored, AWorkbook.ColCountInRow(row));
        }
        AWorkbook.AutoFilterRange();
    }
}

TEST(ExcelFixtures, EveryPackageOpensOrFailsWithAClearError)
{
    const QDir folder(QStringLiteral(TAVRISOL_FIXTURES "/workbooks"));
    const QStringList files = folder.entryList({"*.xlsx", "*.xlsm"}, QDir::Files);
    ASSERT_GE(files.size(), 60);
    // A package saved with a password, and one whose relationships part is damaged.
    const QStringList refused{"pass_protected.xlsx", "issue252.xlsx"};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        try {
            const auto workbook = OpenWorkbook(folder.filePath(name), TestFormats::UnitedStates());
            ReadEverything(*workbook);
            EXPECT_FALSE(refused.contains(name));
        } catch (const WorkbookError& error) {
            EXPECT_TRUE(refused.contains(name)) << error.what();
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(name)) << error.what();
        }
    }
}

TEST(ExcelFixtures, APasswordProtectedPackageIsRefusedAsSuch)
{
    try {
        Open("pass_protected.xlsx");
        FAIL() << "opened";
    } catch (const WorkbookError& error) {
        EXPECT_EQ(error.Fault(), TWorkbookFault::PasswordProtected) << error.what();
    }
}

TEST(ExcelFixtures, EscapedCharactersAreDecoded)
{
    EXPECT_EQ(Open("has_x000D_.xlsx")->GetStringFromCell(1, 1), "ABC\r\nDEF");
    const auto inlineStrings = Open("has_x000D_inline.xlsx");
    EXPECT_TRUE(inlineStrings->GetStringFromCell(1, 1).contains(u'\r'));
}

TEST(ExcelFixtures, TheDateSystemOf1904IsHonoured)
{
    const auto workbook = Open("date_1904.xlsx");
    EXPECT_TRUE(workbook->Is1904());
    int format = -1;
    const TCellValue value = workbook->GetCellValue(1, 1, format);
    EXPECT_TRUE(Workbook::IsDateFormat(workbook->FormatString(format)));
    EXPECT_DOUBLE_EQ(workbook->SerialToDate(value.Number), EncodeDate(2021, 1, 1));
}

TEST(ExcelFixtures, StrictAndPrefixedNamespacesRead)
{
    const auto strict = Open("strict_iso_paths.xlsx");
    EXPECT_GT(strict->RowCount(), 1);
    EXPECT_EQ(strict->GetStringFromCell(1, 2), "Thickness");

    const auto prefixed = Open("richtext-namespaced.xlsx");
    EXPECT_EQ(prefixed->GetStringFromCell(1, 1), "inline string\nLine 2\nLine 3");
    EXPECT_EQ(prefixed->GetStringFromCell(1, 8), "shared string\nLine 2\nLine 3");

    const auto cdata = Open("inlineStr_cdata.xlsx");
    EXPECT_EQ(cdata->GetStringFromCell(1, 1), "Hello CDATA");
    EXPECT_EQ(cdata->GetStringFromCell(2, 2), "NormalText");
}

TEST(ExcelFixtures, MergedRangesOfAnExcelSheet)
{
    const auto workbook = Open("merged_range.xlsx");
    workbook->SetActiveSheet(1);
    EXPECT_EQ(workbook->CellMergedBounds(2, 4), (TXlsCellRange{1, 3, 2, 4}));
    EXPECT_EQ(workbook->CellMergedBounds(3, 3), (TXlsCellRange{3, 3, 3, 4}));
    EXPECT_EQ(workbook->CellMergedBounds(5, 1), (TXlsCellRange{5, 1, 5, 1}));
}

}  // namespace
