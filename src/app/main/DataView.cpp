// The Data view, the change of tabs and the refresh of every view.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "DataViewModel.h"
#include "ErrorBox.h"
#include "WaitCursor.h"
#include "pvConstants.h"

#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int NumberColumnStartWidth = 20;
constexpr int GridRowHeight = 21;

}  // namespace

void TForm1::SetUpGridRows(QTableView* AGrid)
{
    // Every row has the same height, which keeps a million rows cheap to lay out.
    QHeaderView* rows = AGrid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(GridRowHeight);
}

void TForm1::SetupDataView()
{
    FDataModel = new DataViewModel(this);
    QTableView* grid = FUi->sgData;
    grid->setModel(FDataModel);
    // The first column numbers the rows. Its width is only just enough for the digits, so
    // texts are cut at the cell's edge rather than replaced by an ellipsis.
    SetUpGridRows(grid);
    grid->setTextElideMode(Qt::ElideNone);
    QHeaderView* columns = grid->horizontalHeader();
    // The number column of a one-digit row number is 15 pixels wide.
    columns->setMinimumSectionSize(1);
    columns->setDefaultSectionSize(DefColumnWidth / 2);
    columns->resizeSection(0, NumberColumnStartWidth);
    connect(FDataModel, &DataViewModel::NumberShown, this, &TForm1::SetNumberColumnWidth);
    connect(this, &TForm1::KernelAboutToChange, FDataModel, &DataViewModel::Detach);

    // The Columns tab is kept on the form but never shown.
    FUi->TabControl1->setTabVisible(FUi->TabControl1->indexOf(FUi->tbColumns), false);
    connect(FUi->TabControl1, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { TabControl1Change(); }); });
}

void TForm1::FillDetails()
{
    FDataModel->Fill(FFin.get());
}

void TForm1::SetNumberColumnWidth(int AWidth)
{
    if (FUi->sgData->columnWidth(0) == AWidth)
        return;
    FUi->sgData->setColumnWidth(0, AWidth);
    sgAnalysisApplyStyleLookup(FUi->sgData);
}

void TForm1::TabControl1Change()
{
    if (!FIsFileOrDBOpened)
        return;
    const TWaitCursor waitCursor;
    QWidget* tab = FUi->TabControl1->currentWidget();
    QHeaderView* columns = FUi->sgData->horizontalHeader();
    if (tab == FUi->tbData) {
        sgAnalysisApplyStyleLookup(FUi->sgData);
        const int restored = std::min(columns->count(), int(FDetailsWidths.size()));
        for (int column = 0; column < restored; ++column)
            columns->resizeSection(column, qRound(FDetailsWidths[column]));
    }
    FDetailsWidths.clear();
    for (int column = 0; column < columns->count(); ++column)
        FDetailsWidths.append(float(columns->sectionSize(column)));
    if (tab == FUi->tbFastPivot)
        FillFastPivot();
}

void TForm1::RefreshAll()
{
    UpdateActionsEnabled();
    SyncActionChecks();
    FillGrid();
    // Hiding a column or choosing others in the options changes the used columns: the menu
    // lists them as they are now.
    FillFastMenu();
    RedrawChart();
    FillInfo(SelectedCluster());
    if (FUi->TabControl1->currentWidget() == FUi->tbFastPivot)
        FillFastPivot();
}
