#include "BorrowedChart.h"

#include "MainForm.h"
#include "ui_MainForm.h"

#include "ErrorBox.h"
#include "Finance.h"

#include <QScopedValueRollback>
#include <QScrollBar>

TBorrowedChart::TBorrowedChart(TForm1& AForm)
    : FForm(AForm),
      FSelected(AForm.FSelectedObject),
      FSelectedCell(AForm.FSelectedCell),
      FCandidate(AForm.FFilterCandidate),
      FClusterStyle(AForm.FDiagramClusterType),
      FParameterStyle(AForm.FDiagramParameterType),
      FDrawn(AForm.ChartCluster()),
      FPropertiesWidth(AForm.PropertiesWidth())
{
    const QTableView* grid = FForm.FUi->sgAnalysis;
    FCurrentCell = grid->currentIndex();
    FGridSelection = grid->selectionModel()->selection();
    FGridScroll = {grid->horizontalScrollBar()->value(), grid->verticalScrollBar()->value()};
}

TBorrowedChart::~TBorrowedChart()
{
    // Also when the report stopped on an error, which the user then reads over the chart he had.
    RunGuarded([this] { GiveBack(); });
}

void TBorrowedChart::GiveBack()
{
    TForm1& form = FForm;
    form.FSelectedObject = FSelected;
    form.FSelectedCell = FSelectedCell;
    form.FDiagramClusterType = FClusterStyle;
    form.FDiagramParameterType = FParameterStyle;
    if (form.FFilterCandidate != FCandidate) {
        // The bar keeps its applied filters and gets its pending one back (or loses the one
        // the report left).
        form.FFilterCandidate = FCandidate;
        form.FFilterClickedTag = int(form.FFin->Filters().size()) - 1;
        form.FillFilters();
    }
    MarkGridSelection();
    form.UpdateActionsEnabled();
    form.SyncActionChecks();
    // The texts the report showed in the info panel meanwhile may have widened it.
    form.SetPropertiesWidth(FPropertiesWidth);
    form.DrawChart(FDrawn);
    form.FillInfo(form.SelectedCluster());
}

// The grid shows the selection where it stood, without taking the marks for a click.
void TBorrowedChart::MarkGridSelection()
{
    QTableView* grid = FForm.FUi->sgAnalysis;
    const QScopedValueRollback quiet(FForm.FIsDoNotOnSelectCell, true);
    grid->selectionModel()->setCurrentIndex(FCurrentCell, QItemSelectionModel::NoUpdate);
    grid->selectionModel()->select(FGridSelection, QItemSelectionModel::ClearAndSelect);
    grid->horizontalScrollBar()->setValue(FGridScroll.x());
    grid->verticalScrollBar()->setValue(FGridScroll.y());
    grid->viewport()->update();
}
