#include "CategoricalColumn.h"

#include "KernelTypes.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A one-column table whose data row r (from 0) holds AText(r).
TStringTable Column(int ARows, const std::function<QString(int)>& AText)
{
    TStringTable table;
    table.Reset({QStringLiteral("Column")}, 1, ARows);
    for (int r = 0; r < ARows; ++r)
        table.SetCell(table.AppendRow(), 0, AText(r));
    return table;
}

}  // namespace

TEST(IsCategoricalColumn, AnswersByCountedAndDistinctCells)
{
    const struct {
        const char* name;
        int rows;
        std::function<QString(int)> text;
        bool categorical;
    } cases[] = {
        // 150 identifiers: the scan stops at 101 cells with 101 values.
        {"unique identifiers", 150, [](int r) { return QStringLiteral("ID-%1").arg(r); }, false},
        // 101 cells of 20 values: (101 - 20) / 20 = 4.05.
        {"20 repeating values", 150, [](int r) { return QStringLiteral("V%1").arg(r % 20); }, true},
        {"one value in every row", 500, [](int) { return QStringLiteral("same"); }, false},
        {"one value in fewer than 7 rows", 6, [](int) { return QStringLiteral("same"); }, true},
        {"different values in fewer than 7 rows", 6, [](int r) { return QString::number(r); }, true},
        // Letter case does not make a value of its own.
        {"one value in two cases", 20, [](int r) { return r % 2 ? QStringLiteral("north") : QStringLiteral("NORTH"); },
         false},
        // (12 - 10) / 10 = 0.2 is not above the limit; (12 - 9) / 9 is.
        {"at the limit", 12, [](int r) { return QString::number(r < 10 ? r : 0); }, false},
        {"above the limit", 12, [](int r) { return QString::number(r < 9 ? r : 0); }, true},
        // Cells without a value of their own are not counted; empty texts are.
        {"one value and continuation cells", 110, [](int r) { return r < 10 ? QStringLiteral("a") : NoValueCell; },
         false},
        {"empty texts", 20, [](int r) { return r % 2 ? QString() : QStringLiteral("x"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCategoricalColumn(Column(c.rows, c.text), 0), c.categorical);
    }
}
