// The Fast Pivot Table and its menu.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ErrorBox.h"
#include "FastPivotModel.h"
#include "Finance.h"
#include "LiteralText.h"
#include "pvConstants.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Column names longer than this are cut for their menu items.
constexpr int FastMenuTextLength = 100;

// The action's data holds the parameter pointer that FillFastMenu stored in it.
TParameter* ParameterOfItem(const QAction* AItem)
{
    return static_cast<TParameter*>(AItem->data().value<void*>());
}

}  // namespace

void TForm1::SetupFastPivot()
{
    FFastPivotModel = new FastPivotModel(this);
    QTableView* grid = FUi->sgFastPivot;
    grid->setModel(FFastPivotModel);
    SetUpGridRows(grid);
    grid->horizontalHeader()->setDefaultSectionSize(DefColumnWidth / 2);
    connect(this, &TForm1::KernelAboutToChange, FFastPivotModel, &FastPivotModel::Detach);
}

void TForm1::FillFastMenu()
{
    QMenu* menu = FUi->miFastPivot;
    const QList<QAction*> items = menu->actions();
    // The column items follow the mmFastPivotDelim separator. If the separator is not in the menu,
    // indexOf gives -1 and the items start at the menu's first action.
    const qsizetype first = items.indexOf(FUi->mmFastPivotDelim) + 1;
    const std::vector<TParameter*>& parameters = FFin->Parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const qsizetype position = first + qsizetype(i);
        // Items already past the separator are reused and relabelled. Only new items are created
        // and connected, so reusing an item adds no second connection.
        QAction* item = position < items.size() ? items[position] : nullptr;
        if (!item) {
            item = new QAction(this);
            menu->addAction(item);
            connect(item, &QAction::triggered, this,
                    [this, item] { RunGuarded([this, item] { miFastPivotClick(item); }); });
        }
        item->setText(MnemonicLiteral(parameters[i]->Name.left(FastMenuTextLength)));
        item->setData(QVariant::fromValue(static_cast<void*>(parameters[i])));
    }
    // Items left over from a longer column list are deleted from the end backwards, and deleting
    // an action also removes it from the menu.
    for (qsizetype position = items.size() - 1; position >= first + qsizetype(parameters.size()); --position)
        delete items[position];
}

void TForm1::miFastPivotClick(QAction* AItem)
{
    const std::vector<TParameter*>& parameters = FFin->Parameters();
    // A parameter that is no longer in the list selects column -1.
    const auto found = std::find(parameters.begin(), parameters.end(), ParameterOfItem(AItem));
    SelectParameterColumn(found == parameters.end() ? -1 : int(found - parameters.begin()));
    // Switching tabs fills the table through TabControl1Change, which handles the tab's
    // currentChanged signal. When the tab is already current, the table is filled here instead.
    if (FUi->TabControl1->currentWidget() == FUi->tbFastPivot)
        FillFastPivot();
    else
        FUi->TabControl1->setCurrentWidget(FUi->tbFastPivot);
}

void TForm1::FillFastPivot()
{
    // The table shows a column: a selected cell stands for its column, which the chart, its
    // actions and the info panel then show.
    if (TCluster* cluster = SelectedCluster()) {
        // The selection moves from the cluster to its column before the chart and the info panel
        // are redrawn, so both show the column.
        FSelectedObject = cluster->Parameter;
        UpdateActionsEnabled();
        RedrawChart();
        FillInfo(nullptr);
    }
    QTableView* grid = FUi->sgFastPivot;
    // Updates stay off while the model refills and every column width is reset, so the grid
    // repaints only once.
    grid->setUpdatesEnabled(false);
    FFastPivotModel->Fill(FSelectedObject.Parameter(), FUi->acChangeColumsRows->isChecked(),
                          FUi->acClearValues->isChecked());
    for (int column = 0; column < FFastPivotModel->columnCount(); ++column)
        grid->setColumnWidth(column, DefColumnWidth / 2);
    sgAnalysisApplyStyleLookup(grid);
    grid->setUpdatesEnabled(true);
}

// Both commands are check actions: triggering one has already toggled its check mark.
void TForm1::acChangeColumsRowsExecute()
{
    FillFastPivot();
}

void TForm1::acClearValuesExecute()
{
    FillFastPivot();
}
