// The two grids of the Options dialog: the preview of the table with its check-mark row, and
// the rates switches with their "Implement for all" row.

#include "TimeMoneyFixture.h"

#include "DataGrid.h"
#include "RatesSwitches.h"

#include <QColor>

namespace {

QVariant Cell(const QTableView& AGrid, int ARow, int AColumn, int ARole = Qt::DisplayRole)
{
    return AGrid.model()->data(AGrid.model()->index(ARow, AColumn), ARole);
}

}  // namespace

TEST_F(TimeMoneyFixture, PreviewShowsTheTableAndTheChecks)
{
    LoadSales();
    ShowOptions([&](TfmTimeMoney& ADialog) {
        auto& preview = Child<QTableView>(ADialog, "sgDetails");
        const QAbstractItemModel& model = *preview.model();
        EXPECT_EQ(model.rowCount(), 13);
        EXPECT_EQ(model.columnCount(), 7);
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "");
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Date");
        EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Id");
        EXPECT_EQ(Cell(preview, 1, 0).toInt(), 1);
        EXPECT_EQ(Cell(preview, 12, 0).toInt(), 12);
        EXPECT_EQ(Cell(preview, 1, 1).toString(), "1/1/2024");
        EXPECT_EQ(Cell(preview, 12, 6).toString(), "ID-12");
        EXPECT_EQ(preview.columnWidth(3), 265);
        QCoreApplication::processEvents();
        EXPECT_EQ(preview.columnWidth(0), NumberColumnWidth(12));

        // Row 0: a green mark over checked columns, a red one over the others.
        EXPECT_FALSE(Cell(preview, 0, 0).isValid());
        EXPECT_EQ(Cell(preview, 0, 2).toString(), QString::fromUtf16(u"\u2611"));
        EXPECT_EQ(Cell(preview, 0, 2, Qt::ForegroundRole).value<QColor>(), QColor(0xFF008000));
        EXPECT_EQ(Cell(preview, 0, 3).toString(), QString::fromUtf16(u"\u2610"));
        EXPECT_EQ(Cell(preview, 0, 3, Qt::ForegroundRole).value<QColor>(), QColor(0xFFFF0000));

        // A click on a mark checks or unchecks the column in the list.
        ClickCell(preview, 0, 2);
        EXPECT_EQ(ColumnItem(ADialog, "Region")->checkState(), Qt::Unchecked);
        EXPECT_EQ(Cell(preview, 0, 2).toString(), QString::fromUtf16(u"\u2610"));
        ClickCell(preview, 0, 3);
        EXPECT_EQ(ColumnItem(ADialog, "Amount")->checkState(), Qt::Checked);
        // Other rows change nothing.
        ClickCell(preview, 2, 3);
        EXPECT_EQ(ColumnItem(ADialog, "Amount")->checkState(), Qt::Checked);
        Press(ADialog, "btOK");
    });
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Quantity", "Manager", "Amount"}));
}

// The switch of a column sets every rate of its array, once on, once off; it shows its own
// state and keeps it from one showing to the next.
TEST_F(TimeMoneyFixture, ImplementForAllSetsTheWholeArray)
{
    LoadSales();
    TRatesGrid& rates = Fin->RatesGrid();
    const int count = rates.Report.Count();
    ASSERT_EQ(count, 10);
    rates.Report.Rates[0]->Valid = false;
    auto reportValid = [&] {
        int valid = 0;
        for (const auto& rate : rates.Report.Rates)
            valid += rate->Valid;
        return valid;
    };
    ShowOptions([&](TfmTimeMoney& ADialog) {
        auto& grid = Child<QTableView>(ADialog, "GridSettings");
        ASSERT_EQ(grid.model()->rowCount(), count + 1);
        EXPECT_EQ(Cell(grid, count, 0).toString(), "Implement for all");
        EXPECT_EQ(Cell(grid, 0, 0).toString(), "Dates");
        EXPECT_EQ(Cell(grid, 4, 0).toString(), "Base period Dates");
        EXPECT_EQ(Cell(grid, count, 2, Qt::BackgroundRole).value<QColor>().alpha(), 77);
        EXPECT_EQ(Cell(grid, count, 4, Qt::CheckStateRole).toInt(), Qt::Unchecked);

        ClickCell(grid, count, 4);
        EXPECT_EQ(reportValid(), count);
        EXPECT_EQ(Cell(grid, count, 4, Qt::CheckStateRole).toInt(), Qt::Checked);
        // Single rates change without the switch following them.
        ClickCell(grid, 1, 4);
        EXPECT_FALSE(rates.Report.Rates[1]->Valid);
        EXPECT_EQ(Cell(grid, count, 4, Qt::CheckStateRole).toInt(), Qt::Checked);
        ClickCell(grid, count, 4);
        EXPECT_EQ(reportValid(), 0);
        EXPECT_EQ(Cell(grid, count, 4, Qt::CheckStateRole).toInt(), Qt::Unchecked);

        // The space bar acts like a click; the names column changes nothing.
        ASSERT_FALSE(rates.FullPivot.Rates[2]->Valid);
        grid.setCurrentIndex(grid.model()->index(2, 1));
        QTest::keyClick(&grid, Qt::Key_Space);
        EXPECT_TRUE(rates.FullPivot.Rates[2]->Valid);
        ClickCell(grid, 3, 0);
        EXPECT_TRUE(rates.FullPivot.Rates[3]->Valid);
        ClickCell(grid, count, 1);
        Press(ADialog, "btOK");
    });
    EXPECT_EQ(reportValid(), 0);
    for (const auto& rate : rates.FullPivot.Rates)
        EXPECT_TRUE(rate->Valid) << rate->Name.toStdString();

    // The switches stay as they were left.
    ShowOptions([&](TfmTimeMoney& ADialog) {
        const auto& grid = Child<QTableView>(ADialog, "GridSettings");
        EXPECT_EQ(Cell(grid, count, 1, Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(Cell(grid, count, 4, Qt::CheckStateRole).toInt(), Qt::Unchecked);
        Press(ADialog, "btCancel");
    });
}

// Rate switches apply at once; the rebuild after OK keeps them when the roles stay.
TEST_F(TimeMoneyFixture, RateSwitchesSurviveTheRebuild)
{
    LoadSales();
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        ColumnItem(ADialog, "Id")->setCheckState(Qt::Checked);
        ClickCell(Child<QTableView>(ADialog, "GridSettings"), 3, 1);  // Trend by count in the Full Pivot Table
        Press(ADialog, "btOK");
    }));
    ASSERT_TRUE(Options->IsReloadRequired);
    EXPECT_FALSE(Fin->RatesGrid().FullPivot.Rates[3]->Valid);
    ASSERT_TRUE(RebuildModel(*Fin, nullptr));
    EXPECT_FALSE(Fin->RatesGrid().FullPivot.Rates[3]->Valid);
    EXPECT_TRUE(Fin->RatesGrid().FullPivot.Rates[1]->Valid);
    EXPECT_EQ(Names(Fin->Parameters()).last(), "Id");
}
