// The keyboard: every part of the window within reach without a mouse. The menus carry their
// accelerators in their texts (Alt and a letter; Alt alone enters the menu bar, F10 opens its
// first menu); the shortcuts below reach the views and the search box; Ctrl+Tab leaves a grid,
// in which Tab moves from cell to cell; the focus goes through the window in the order it is laid
// out.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ErrorBox.h"
#include "EventFilter.h"
#include "PivotGridModel.h"

#include <QChartView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>
#include <optional>

namespace {

bool IsEnter(const QKeyEvent& AKey)
{
    return (AKey.key() == Qt::Key_Return || AKey.key() == Qt::Key_Enter)
           && (AKey.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether the key leaves a grid forward (Ctrl+Tab) or backward (Ctrl+Shift+Tab); nothing for
// any other key.
std::optional<bool> LeavesGridForward(const QKeyEvent& AKey)
{
    if (!(AKey.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    if (AKey.key() == Qt::Key_Backtab)
        return false;
    if (AKey.key() == Qt::Key_Tab)
        return !(AKey.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

}  // namespace

void TForm1::SetupKeyboard()
{
    const auto onKeys = [this](const QKeySequence& AKeys, auto AHandler) {
        connect(new QShortcut(AKeys, this), &QShortcut::activated, this, [AHandler] { RunGuarded(AHandler); });
    };
    onKeys(Qt::Key_F10, [this] { OpenMenuBar(); });
    onKeys(QKeySequence::Find, [this] { FocusSearch(); });
    onKeys(Qt::CTRL | Qt::Key_PageDown, [this] { ShowNextTab(1); });
    onKeys(Qt::CTRL | Qt::Key_PageUp, [this] { ShowNextTab(-1); });

    Ui::TForm1& ui = *FUi;
    QTableView* const grids[] = {ui.sgAnalysis, ui.sgData, ui.sgFastPivot, ui.sgColumns, ui.sgInfo};
    for (QTableView* grid : grids) {
        WatchEvents(grid, [this](QEvent* AEvent) {
            return AEvent->type() == QEvent::KeyPress && LeaveGrid(*static_cast<QKeyEvent*>(AEvent));
        });
    }
    WatchEvents(ui.sgAnalysis, [this](QEvent* AEvent) {
        return AEvent->type() == QEvent::KeyPress && sgAnalysisKeyDown(*static_cast<QKeyEvent*>(AEvent));
    });
    OrderKeyboardFocus();
}

// Opens the first menu, as F10 does in the desktops' own programs; Left and Right then move
// from menu to menu.
void TForm1::OpenMenuBar()
{
    QMenuBar* bar = menuBar();
    const QList<QAction*> titles = bar->actions();
    const auto first = std::find_if(titles.begin(), titles.end(),
                                    [](const QAction* ATitle) { return ATitle->isVisible() && ATitle->isEnabled(); });
    if (first != titles.end())
        bar->setActiveAction(*first);
}

void TForm1::FocusSearch()
{
    FUi->edSearch->setFocus(Qt::ShortcutFocusReason);
    // A new search replaces the text: typing overwrites it.
    FUi->edSearch->selectAll();
}

// The next (AStep 1) or previous (-1) view that the tab control shows, round from the last to
// the first as Ctrl+Tab does on the tabs themselves; the hidden Columns tab is passed over.
void TForm1::ShowNextTab(int AStep)
{
    QTabWidget* tabs = FUi->TabControl1;
    const int count = tabs->count();
    int index = tabs->currentIndex();
    for (int pass = 0; pass < count; ++pass) {
        index = (index + AStep + count) % count;
        if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

bool TForm1::LeaveGrid(const QKeyEvent& AKey)
{
    const std::optional<bool> forward = LeavesGridForward(AKey);
    return forward && focusNextPrevChild(*forward);
}

// Enter applies the selected cell as a filter, as a click on its candidate button does. (The
// grid's "activated" signal is not used: under some styles a single click activates.)
bool TForm1::sgAnalysisKeyDown(const QKeyEvent& AKey)
{
    if (!IsEnter(AKey))
        return false;
    const QModelIndex current = FUi->sgAnalysis->currentIndex();
    TCluster* cluster = FPivotModel->ClusterAt(current.row(), current.column());
    // A cell without a cluster, or the cursor in a selected column, selects nothing to apply.
    if (cluster && cluster == SelectedCluster())
        RunGuarded([this] { acAddFilterExecute(); });
    return true;
}

// Left to right and top to bottom: the filter buttons, the search box, the grid of the view
// shown, the tabs under it, the info panel, the chart and its style buttons.
void TForm1::OrderKeyboardFocus()
{
    Ui::TForm1& ui = *FUi;
    std::vector<QWidget*> order(FFilterSpeedButtons.begin(), FFilterSpeedButtons.end());
    order.insert(order.end(), {ui.edSearch, ui.sgAnalysis, ui.SpeedButton1, ui.sgData, ui.sgFastPivot,
                               ui.sgColumns, ui.TabControl1, ui.sgInfo, Chart(), ui.spLine,
                               ui.spCompareLines, ui.spPie, ui.spHistogram});
    std::erase_if(order, [](const QWidget* AWidget) { return !(AWidget->focusPolicy() & Qt::TabFocus); });
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
