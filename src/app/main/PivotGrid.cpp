// The Full Pivot Table: its grid, the selection of cells and columns.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Cluster.h"
#include "ErrorBox.h"
#include "FastPivotModel.h"
#include "Finance.h"
#include "Parameter.h"
#include "PivotGridDelegate.h"
#include "PivotGridModel.h"
#include "EventFilter.h"
#include "pvConstants.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr int PivotRowHeight = 25;
// The time column is wider: its cluster names carry dates.
constexpr int TimeColumnWidth = DefColumnWidth * 13 / 10;
constexpr int HeaderFontPixels = 16;
constexpr int HeaderHeight = 26;

template <typename T>
int IndexOf(const std::vector<T*>& AList, const T* AItem)
{
    const auto it = std::find(AList.begin(), AList.end(), AItem);
    return it == AList.end() ? -1 : int(it - AList.begin());
}

// The grid's look and behaviour: one monospaced line per cell, so that the statistics line
// up down a column; single cells selected; fixed rows; columns the user moves and resizes.
void ShapePivotGrid(QTableView& AGrid)
{
    QFont cellFont = AGrid.font();
    cellFont.setFamily(QStringLiteral("Courier New"));
    cellFont.setStyleHint(QFont::Monospace);
    AGrid.setFont(cellFont);
    AGrid.setWordWrap(false);
    AGrid.setTextElideMode(Qt::ElideNone);
    AGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    AGrid.setSelectionBehavior(QAbstractItemView::SelectItems);
    // Columns are wide: the grid scrolls sideways by pixels, so that a click on a cell that
    // is partly out of view brings it in just enough, and one in view moves nothing.
    AGrid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = AGrid.verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(PivotRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* columns = AGrid.horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
}

}  // namespace

void TForm1::SetupPivotGrid()
{
    QTableView* grid = FUi->sgAnalysis;
    FPivotModel = new PivotGridModel(this);
    grid->setModel(FPivotModel);
    grid->setItemDelegate(new PivotGridDelegate(FSelectedObject, grid));
    ShapePivotGrid(*grid);

    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int AColumn) { RunGuarded([&] { sgAnalysisHeaderClick(AColumn); }); });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int AOldVisual, int ANewVisual) {
        RunGuarded([&] { sgAnalysisHeaderMoved(AOldVisual, ANewVisual); });
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int AColumn) {
        NoteUserPivotWidth(AColumn);
        ColumnResized();
    });

    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ACurrent) {
                RunGuarded([&] { sgAnalysisSelectCell(ACurrent.column(), ACurrent.row()); });
            });
    connect(grid, &QAbstractItemView::pressed, this, [this](const QModelIndex& AIndex) {
        RunGuarded([&] { sgAnalysisPressed(AIndex.column(), AIndex.row()); });
    });
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this] { RunGuarded([&] { sgAnalysisDblClick(); }); });
    WatchEvents(grid->viewport(), [this](QEvent* AEvent) { return sgAnalysisViewportEvent(AEvent); });
    // A view that gains the focus without a current cell makes its first cell current, which
    // would select that cell's cluster behind the user's back: the grid only repaints instead.
    WatchEvents(grid, [grid](QEvent* AEvent) {
        if (AEvent->type() != QEvent::FocusIn || grid->currentIndex().isValid())
            return false;
        grid->viewport()->update();
        return true;
    });

    connect(this, &TForm1::KernelAboutToChange, this, [this] {
        RememberPivotWidths();
        const QScopedValueRollback programWidths(FAllowColumnResizeForSaveEnabled, true);
        FPivotModel->Detach();
        // Nothing may point into the kernel that goes.
        FSelectedObject = {};
        FSelectedCell = nullptr;
        FFilterCandidate = nullptr;
    });

    QTableView* const grids[] = {grid, FUi->sgData, FUi->sgFastPivot, FUi->sgColumns, FUi->sgInfo};
    for (QTableView* each : grids)
        sgAnalysisApplyStyleLookup(each);
}

bool TForm1::sgAnalysisViewportEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonPress) {
        const QModelIndex current = FUi->sgAnalysis->currentIndex();
        FCellBeforePress = {current.column(), current.row()};
    }
    return false;
}

// A click on the current cell moves nothing, so the grid reports no change of cell; it is
// still a selection (after a column was selected, the current cell may be the one clicked).
void TForm1::sgAnalysisPressed(int ACol, int ARow)
{
    if (FCellBeforePress == QPoint(ACol, ARow))
        sgAnalysisSelectCell(ACol, ARow);
}

void TForm1::RememberPivotWidths()
{
    FPivotWidths.clear();
    for (int column = 0; column < FPivotModel->columnCount(); ++column)
        FPivotWidths.append({FPivotModel->ColumnHeader(column), FUi->sgAnalysis->columnWidth(column)});
}

void TForm1::FillGrid()
{
    QTableView* grid = FUi->sgAnalysis;
    FUi->sgInfo->setFocus();
    const QScopedValueRollback programWidths(FAllowColumnResizeForSaveEnabled, true);
    // The grid lays out and paints once, at the end.
    grid->setUpdatesEnabled(false);
    if (FPivotModel->Finance())
        RememberPivotWidths();
    FPivotModel->Fill(FFin.get());
    MeasurePivotTexts();
    for (int column = 0; column < FPivotModel->columnCount(); ++column) {
        const QString header = FPivotModel->ColumnHeader(column);
        int width = FPivotModel->ColumnParameter(column) == FFin->ParameterTime() ? TimeColumnWidth : DefColumnWidth;
        for (const auto& [text, remembered] : std::as_const(FPivotWidths)) {
            if (text.compare(header, Qt::CaseInsensitive) == 0) {
                width = remembered;
                break;
            }
        }
        grid->setColumnWidth(column, PivotColumnWidth(column, width));
    }
    grid->setUpdatesEnabled(true);
    sgAnalysisApplyStyleLookup(grid);
    // A selected column stays the selection (the time column's too, which stands for the
    // whole data): the remembered cell is selected again only while a cell is the selection.
    if (const TParameter* column = FSelectedObject.Column())
        ShowColumnSelected(IndexOf(FFin->Parameters(), column));
    else
        SelectCurrentCell();
    FillDetails();
    // The Fast Pivot Table reads the same clusters: it shows them as they are now.
    FFastPivotModel->Refresh();
    grid->setFocus();
}

void TForm1::sgAnalysisApplyStyleLookup(QAbstractItemView* AGrid)
{
    auto* table = qobject_cast<QTableView*>(AGrid);
    if (!table)
        return;
    QHeaderView* header = table->horizontalHeader();
    // The header keeps the window's family; only the size and the weight are its own.
    QFont font = QApplication::font(header);
    font.setPixelSize(HeaderFontPixels);
    font.setBold(true);
    header->setFont(font);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setFixedHeight(HeaderHeight);
}

void TForm1::sgAnalysisSelectCell(int ACol, int ARow)
{
    if (FIsDoNotOnSelectCell)
        return;
    TCluster* cluster = FPivotModel->ClusterAt(ARow, ACol);
    if (!cluster)
        return;
    ShowNextHint();
    // The whole data selected by the time column's header becomes the cell of All once that
    // cell is clicked.
    if (FSelectedObject == TSelectedObject(cluster))
        return;
    FSelectedCell = cluster;
    FSelectedObject = cluster;
    UpdateActionsEnabled();
    SyncActionChecks();
    SetFilterCandidate(cluster);
    FillFilters();
    DrawChart(cluster);
    FillInfo(cluster);
    // The tint of a column selected before goes too.
    FUi->sgAnalysis->viewport()->update();
}

void TForm1::sgAnalysisHeaderClick(int AColumn)
{
    if (AColumn >= 0)
        SelectParameterColumn(AColumn);
}

// Moves the grid's cursor; the grid reports the change as a cell selection.
void TForm1::SelectPivotCell(int ACol, int ARow)
{
    const QModelIndex index = FPivotModel->index(ARow, ACol);
    FUi->sgAnalysis->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid())
        FUi->sgAnalysis->scrollTo(index);
}

void TForm1::SelectCurrentCell()
{
    if (!FSelectedCell)
        return;
    // With no current cell the next one is always a change, so the grid reports it.
    SelectPivotCell(-1, -1);
    if (!FFin || !FSelectedCell->Parameter)
        return;
    const int column = IndexOf(FFin->Parameters(), FSelectedCell->Parameter);
    const int row = column < 0 ? -1 : IndexOf(FSelectedCell->Parameter->Clusters, FSelectedCell);
    SelectPivotCell(column, row);
}

void TForm1::SelectParameterColumn(int AIndex)
{
    TParameter* parameter = FPivotModel->ColumnParameter(AIndex);
    if (!parameter)
        return;
    if (FFilterCandidate) {
        FFilterCandidate = nullptr;
        FFilterClickedTag = int(FFin->Filters().size()) - 1;
        FillFilters();
    }
    const QScopedValueRollback quiet(FIsDoNotOnSelectCell, true);
    // The time column's header stands for the whole data.
    if (parameter->ParameterType == ptDate)
        FSelectedObject = TSelectedObject::WholeDataOfColumn(FFin->All(), parameter);
    else
        FSelectedObject = parameter;
    UpdateActionsEnabled();
    SyncActionChecks();
    // A column without any shown cluster gives the chart no cluster: it shows the column empty.
    DrawChart(parameter->Clusters.empty() ? nullptr : parameter->Clusters.front());
    FillInfo(SelectedCluster());
    ShowColumnSelected(AIndex);
}

void TForm1::ShowColumnSelected(int AIndex)
{
    if (AIndex < 0 || AIndex >= FPivotModel->columnCount())
        return;
    const QScopedValueRollback quiet(FIsDoNotOnSelectCell, true);
    QTableView* grid = FUi->sgAnalysis;
    const QModelIndex current = FPivotModel->index(std::max(grid->currentIndex().row(), 0), AIndex);
    grid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const int rows = FPivotModel->rowCount();
    if (rows > 0)
        grid->selectionModel()->select(QItemSelection(FPivotModel->index(0, AIndex), FPivotModel->index(rows - 1, AIndex)),
                                       QItemSelectionModel::ClearAndSelect);
    grid->viewport()->update();
}

TSelectedType TForm1::SelectedType() const
{
    if (FSelectedObject.IsNone())
        return stNone;
    return FSelectedObject.Cluster() ? stCluster : stParameter;
}

TCluster* TForm1::SelectedCluster() const
{
    return FSelectedObject.Cluster();
}
