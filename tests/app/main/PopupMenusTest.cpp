/*
 * Drives the main window built by AppFixture to check its context menus. The first test
 * right-clicks each grid's viewport, the pivot grid's header and the chart, and expects the
 * matching menu to open at the click point with the expected actions, all enabled. The second test
 * checks that hiding a column acts on the column the menu was opened over, not on the column under
 * the menu item when it is clicked. ActionNames turns a menu into the list of names these checks
 * compare.
 */
#include "AppFixture.h"

#include <QChartView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>

namespace {

class PopupMenusTest : public AppFixture {
protected:
    // The names of a menu's actions, its separators left out.
    static QStringList ActionNames(const QMenu& AMenu)
    {
        QStringList names;
        for (const QAction* action : AMenu.actions())
            if (!action->isSeparator())
                names << (action->menu() ? action->menu()->objectName() : action->objectName());
        return names;
    }
};

TEST_F(PopupMenusTest, ARightClickOnEveryGridAndTheChartShowsItsMenuWithItsActionsEnabled)
{
    OpenSales();
    ShowForm();
    // A cell outside the time column: every chart style is offered for it.
    ClickCluster("Region", "South");
    // Scrolling makes the cell at row 0, column 1 visible, so its visualRect gives a click point
    // inside the viewport.
    Ui().sgAnalysis->scrollTo(Ui().sgAnalysis->model()->index(0, 1));
    // The Columns tab is never shown; were it shown, its grid would have its menu too.
    Ui().TabControl1->setTabVisible(Ui().TabControl1->indexOf(Ui().tbColumns), true);
    auto* columns = static_cast<QTableWidget*>(Ui().sgColumns);
    // One row and one column give the otherwise empty grid a cell under the click point (12, 8).
    columns->setRowCount(1);
    columns->setColumnCount(1);
    // Each case gives the tab to make current, the widget that takes the right click, the menu
    // that must open and its expected item names.
    const struct {
        QWidget* Tab;
        QWidget* Target;
        QMenu* Menu;
        QStringList Actions;
    } cases[] = {
        {Ui().tbFullPivot, Ui().sgAnalysis->viewport(), Form1->pmGrid,
         {"acHideColumn", "acCopyGrid", "acCopyCell", "acHelp"}},
        {Ui().tbFullPivot, Ui().sgAnalysis->horizontalHeader()->viewport(), Form1->pmHeader, {"acHideColumn"}},
        {Ui().tbData, Ui().sgData->viewport(), Form1->pmData, {"acCopyGrid", "acCopyCell"}},
        {Ui().tbFastPivot, Ui().sgFastPivot->viewport(), Form1->pmFastPivot,
         {"acCopyGrid", "acCopyCell", "acChangeColumsRows", "acClearValues"}},
        {Ui().tbColumns, Ui().sgColumns->viewport(), Form1->pmColumns, {"acCopyGrid"}},
        {Ui().tbFullPivot, Ui().sgInfo->viewport(), Form1->pmProperties, {"acCopyProperties", "acCopyCell"}},
        {Ui().tbFullPivot, Form1->Chart()->viewport(), Form1->pmChart,
         {"acCopyChart", "miChartPopupRate", "miChartPopupPeriod", "acChartLine", "acChartCompareLines", "acChartPie",
          "acChartCompareHistogram", "acHideLegend"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.Menu->objectName().toStdString();
        Ui().TabControl1->setCurrentWidget(c.Tab);
        ASSERT_TRUE(c.Target->isVisible()) << what;
        // On the pivot grid, the selected cell: a right click selects the cell it hits.
        const QPoint at = c.Menu == Form1->pmGrid
                              ? Ui().sgAnalysis->visualRect(Ui().sgAnalysis->model()->index(0, 1)).topLeft() + QPoint(12, 8)
                              : QPoint(12, 8);
        RightClick(c.Target, at);
        // The menu must be the active popup, not merely some open window.
        EXPECT_EQ(QApplication::activePopupWidget(), c.Menu) << what;
        EXPECT_TRUE(c.Menu->isVisible()) << what;
        // The menu opens where the user clicked.
        EXPECT_EQ(c.Menu->pos(), c.Target->mapToGlobal(at)) << what;
        EXPECT_EQ(ActionNames(*c.Menu), c.Actions) << what;
        // This walks every action, separators and submenu actions included, not only the names
        // compared above.
        for (const QAction* action : c.Menu->actions())
            EXPECT_TRUE(action->isEnabled()) << what << " " << action->objectName().toStdString();
        // Closing the menu before the next case keeps an open popup from taking the next right
        // click.
        c.Menu->close();
    }
}

TEST_F(PopupMenusTest, HideColumnHidesTheColumnTheMenuWasOpenedOverWhereverItsItemStands)
{
    OpenSalesUsing({"Date", "Region", "Manager", "Amount"});
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    // With every column 200 pixels wide, column 1 (Region) spans from columnViewportPosition(1) to
    // 200 pixels further, so +190 is 10 pixels inside its right edge.
    for (int column = 0; column < 4; ++column)
        grid->setColumnWidth(column, 200);
    // Near Region's right edge: the menu's item stands over Manager's column.
    const QPoint nearEdge(grid->columnViewportPosition(1) + 190, 10);
    RightClick(grid->viewport(), nearEdge);
    ASSERT_TRUE(Form1->pmGrid->isVisible());
    const QRect item = Form1->pmGrid->actionGeometry(Ui().acHideColumn);
    // The item's centre is mapped from the menu through global coordinates into the grid viewport;
    // it must fall in column 2 (Manager), so the two columns really differ.
    ASSERT_EQ(grid->columnAt(grid->viewport()->mapFromGlobal(Form1->pmGrid->mapToGlobal(item.center())).x()), 2);
    ClickMenuItem(*Form1->pmGrid, *Ui().acHideColumn);
    QStringList used;
    for (const TParameter* parameter : Kernel().Parameters())
        used << parameter->Name;
    // Columns 0 to 3 are Date, Region, Manager and Amount: Region, where the click happened, is
    // gone, and Manager, under the item, stays.
    EXPECT_EQ(used, QStringList({"Date", "Manager", "Amount"}));
}

}  // namespace
