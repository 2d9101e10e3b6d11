// The analysis views: the Full Pivot Table with its aids and filters, the Data view, the Fast
// Pivot Table and the info panel.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"
#include "RightClick.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

void TScreenshotScenes::SnapHints()
{
    QTableView* grid = Form1->FUi->sgAnalysis;
    const auto cellCentre = [grid](int ARow, int AColumn) {
        return grid->visualRect(grid->model()->index(ARow, AColumn)).center();
    };
    // The panel shows one second after the pointer came to rest on a cell.
    // Left of the start callout, which stands over the middle of the grid.
    QTest::mouseMove(grid->viewport(), cellCentre(2, 0) + QPoint(-200, 0));
    QTest::mouseMove(grid->viewport(), cellCentre(3, 0) + QPoint(-200, 0));
    Wait(1300);
    Snap(QStringLiteral("hover-panel"));
    // Near the window's right edge it opens to the left of the pointer.
    const QPoint nearRight(grid->viewport()->width() - 40, cellCentre(2, 0).y());
    QTest::mouseMove(grid->viewport(), nearRight);
    Wait(1300);
    Snap(QStringLiteral("hover-panel-right-edge"));
    QTest::mouseMove(Form1->FUi->sgInfo->viewport(), QPoint(5, 5));

    const QPoint cells[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}};
    int selections = 0;
    for (const QPoint& cell : cells) {
        ClickPivotCell(cell.y(), cell.x());
        ++selections;
        if (selections == 3)
            Snap(QStringLiteral("filter-tip"));
    }
    Snap(QStringLiteral("rates-tip"));
}

void TScreenshotScenes::SnapSelectionAndFilter()
{
    // The user has read the tip and closes it.
    if (Form1->FUi->CalloutPanel1->isVisible())
        QTest::mouseClick(Form1->FUi->SpeedButton1, Qt::LeftButton);

    const int region = PivotColumnOf(RegionColumn);
    if (region < 0)
        return;
    // The header selects the column: the chart and the info panel show the column.
    ClickPivotHeader(region);
    Check(Form1->SelectedType() == stParameter, QStringLiteral("the header click selected no column"));
    Snap(QStringLiteral("column-selected"));

    // A cell selects its cluster and offers it as the next filter.
    ClickPivotCell(0, region);
    Check(Form1->SelectedType() == stCluster && Form1->FFilterCandidate,
          QStringLiteral("the cell click offered no filter"));
    Snap(QStringLiteral("cell-selected"));

    const std::size_t filters = Form1->FFin->Filters().size();
    QTest::mouseClick(Form1->FFilterSpeedButtons.back(), Qt::LeftButton);
    Check(Form1->FFin->Filters().size() == filters + 1
              && int(Form1->FFin->InitialDataFiltered().size()) < Form1->FFin->Rows(),
          QStringLiteral("the filter button applied no filter"));
    Snap(QStringLiteral("filter-applied"));
}

void TScreenshotScenes::SnapGridMenu()
{
    const int region = PivotColumnOf(RegionColumn);
    if (region < 0)
        return;
    QTableView* grid = Form1->FUi->sgAnalysis;
    const QModelIndex cell = grid->model()->index(0, region);
    grid->scrollTo(cell);
    RightClick(grid->viewport(), grid->visualRect(cell).center());
    if (!Check(Form1->pmGrid->isVisible(), QStringLiteral("a right click on a cell showed no menu")))
        return;
    Snap(QStringLiteral("grid-menu"));
    Form1->pmGrid->close();
}

void TScreenshotScenes::SnapKeyboardMenu()
{
    // Keys reach the active window only; the last pop-up menu may have taken its activation.
    Form1->activateWindow();
    Check(QTest::qWaitForWindowActive(Form1), QStringLiteral("the window did not become active"));
    QTableView* grid = Form1->FUi->sgAnalysis;
    grid->setFocus();
    // F10 opens the first menu, Right the next one and then the submenu of its first item; their
    // accelerators are underlined.
    QTest::keyClick(grid, Qt::Key_F10);
    if (!Check(Form1->FUi->miFile->isVisible(), QStringLiteral("F10 opened no menu")))
        return;
    QTest::keyClick(Form1->FUi->miFile, Qt::Key_Right);
    QTest::keyClick(Form1->FUi->miTime, Qt::Key_Right);
    Check(Form1->FUi->miComparePeriods->isVisible(), QStringLiteral("Right did not open Time > Compare periods"));
    Snap(QStringLiteral("menu-by-keyboard"));
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void TScreenshotScenes::SnapDataView()
{
    ClickViewTab("tbData");
    Check(Form1->FUi->sgData->model()->rowCount() == int(Form1->FFin->InitialDataFiltered().size()),
          QStringLiteral("the Data view does not show the filtered rows"));
    Snap(QStringLiteral("data-filtered"));
}

void TScreenshotScenes::SnapFastPivot()
{
    // Fast Pivot Table > the column to tabulate.
    QAction* item = nullptr;
    for (QAction* action : Form1->FUi->miFastPivot->actions())
        if (action->text() == ManagerColumn)
            item = action;
    if (!Check(item != nullptr, QStringLiteral("the Fast Pivot Table menu has no ") + ManagerColumn))
        return;
    item->trigger();
    Snap(QStringLiteral("fast-pivot"));
    Form1->FUi->acChangeColumsRows->trigger();
    Snap(QStringLiteral("fast-pivot-exchanged"));
    Form1->FUi->acChangeColumsRows->trigger();
    ClickViewTab("tbFullPivot");
}
