// The compact cell store: values survive their packing, and cells delivered out of order
// are put in place.
#include "SheetData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SheetData, NumbersSurviveTheirPacking)
{
    const std::vector<QString> shared{"a", "b"};
    TSheetData sheet("book.xlsx", "Sheet1", shared);
    const double numbers[] = {0, 1, -1, 42, 45351.5625, 1234.56, -0.01, 0.1, 1.0 / 3, 1e300, -1e-300,
                              9007199254740993.0, 123456789012.34, std::numeric_limits<double>::infinity()};
    int col = 0;
    for (double number : numbers) {
        ++col;
        sheet.AddNumber(1, col, number, col % 3 - 1);
    }
    sheet.Finish();
    col = 0;
    for (double number : numbers) {
        ++col;
        TCellValue value;
        int format = 0;
        ASSERT_TRUE(sheet.Cell(1, col, value, format));
        EXPECT_EQ(value.Number, number) << col;
        EXPECT_EQ(format, col % 3 - 1) << col;
    }
}

TEST(SheetData, CellsOutOfOrderArePutInPlaceAndTheLaterOneWins)
{
    const std::vector<QString> shared{"a", "b"};
    TSheetData sheet("book.xlsx", "Sheet1", shared);
    sheet.AddNumber(5, 3, 53, 0);
    sheet.AddSharedString(2, 7, 1, 4);
    sheet.AddNumber(5, 1, 51, 0);
    sheet.AddString(2, 2, "x", 2);
    sheet.AddBoolean(5, 3, true, 1);
    sheet.AddBlank(9, 16384, 3);
    sheet.Finish();

    EXPECT_EQ(sheet.RowCount(), 9);
    EXPECT_EQ(sheet.ColCount(), 16384);
    EXPECT_EQ(sheet.CellCountInRow(5), 2);
    EXPECT_EQ(sheet.CellCountInRow(2), 2);
    TCellValue value;
    int format = 0;
    ASSERT_TRUE(sheet.Cell(5, 3, value, format));
    EXPECT_EQ(value.Kind, TCellKind::Boolean);
    EXPECT_EQ(format, 1);
    ASSERT_TRUE(sheet.Cell(2, 7, value, format));
    EXPECT_EQ(value.Text, "b");
    ASSERT_TRUE(sheet.Cell(2, 2, value, format));
    EXPECT_EQ(value.Text, "x");
    EXPECT_FALSE(sheet.Cell(2, 3, value, format));
    EXPECT_EQ(format, -1);
    ASSERT_TRUE(sheet.Cell(5, 1, value, format));
    EXPECT_EQ(value.Number, 51);
    ASSERT_TRUE(sheet.Cell(9, 16384, value, format));
    EXPECT_EQ(value.Kind, TCellKind::Empty);
}

TEST(SheetData, LimitsAndSharedStringIndexesAreChecked)
{
    const std::vector<QString> shared{"a"};
    TSheetData sheet("book.xlsx", "Sheet1", shared);
    EXPECT_THROW(sheet.AddNumber(1048577, 1, 1, 0), WorkbookError);
    EXPECT_THROW(sheet.AddNumber(1, 16385, 1, 0), WorkbookError);
    EXPECT_THROW(sheet.AddNumber(0, 1, 1, 0), WorkbookError);
    EXPECT_THROW(sheet.AddSharedString(1, 1, 1, 0), WorkbookError);
    EXPECT_THROW(sheet.AddSharedString(1, 1, -1, 0), WorkbookError);
    EXPECT_THROW(sheet.AddMergedRange({1, 1, 1048577, 2}), WorkbookError);
}

}  // namespace
