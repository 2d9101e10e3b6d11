// The Full Pivot Table's columns as wide as their texts: a column is never narrower than its
// header and its longest text, for a name or a number cut at the column's edge reads as
// another one.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "PivotGridModel.h"

#include <QHeaderView>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// A fill measures this many rows of each column at once: every row of the columns a user
// reads through. The rows of a longer column (a column of many values, nothing folded into
// "Others") are measured afterwards, this many at a time while the window is idle, so that
// a fill stays quick whatever the column's length.
constexpr int RowsMeasuredAtOnce = 2000;
constexpr int RowsMeasuredWhileIdle = 4000;

}  // namespace

void TForm1::MeasurePivotTexts()
{
    const QHeaderView* header = FUi->sgAnalysis->horizontalHeader();
    FPivotTextWidths.assign(std::size_t(FPivotModel->columnCount()), 0);
    for (int column = 0; column < FPivotModel->columnCount(); ++column) {
        FPivotTextWidths[std::size_t(column)] = header->sectionSizeHint(column);
        MeasurePivotRows(column, 0, RowsMeasuredAtOnce);
    }
    FPivotMeasure = {0, RowsMeasuredAtOnce};
    FPivotMeasureTimer.setSingleShot(true);
    connect(&FPivotMeasureTimer, &QTimer::timeout, this, &TForm1::ContinuePivotMeasure, Qt::UniqueConnection);
    FPivotMeasureTimer.stop();
    if (FPivotModel->rowCount() > RowsMeasuredAtOnce)
        FPivotMeasureTimer.start(0);
}

void TForm1::ContinuePivotMeasure()
{
    // The kernel went, or was filled anew, since: there is nothing left to measure here.
    if (!FPivotModel->Finance() || FPivotTextWidths.size() != std::size_t(FPivotModel->columnCount()))
        return;
    const QScopedValueRollback programWidths(FAllowColumnResizeForSaveEnabled, true);
    QTableView* grid = FUi->sgAnalysis;
    int budget = RowsMeasuredWhileIdle;
    while (budget > 0 && FPivotMeasure.Column < FPivotModel->columnCount()) {
        const int column = FPivotMeasure.Column;
        const int end = std::min(FPivotModel->rowCount(), FPivotMeasure.Row + budget);
        MeasurePivotRows(column, FPivotMeasure.Row, end);
        budget -= end - FPivotMeasure.Row;
        const int width = PivotColumnWidth(column, grid->columnWidth(column));
        if (width != grid->columnWidth(column))
            grid->setColumnWidth(column, width);
        FPivotMeasure = end < FPivotModel->rowCount() ? TPivotMeasure{column, end}
                                                      : TPivotMeasure{column + 1, RowsMeasuredAtOnce};
    }
    if (FPivotMeasure.Column < FPivotModel->columnCount())
        FPivotMeasureTimer.start(0);
}

void TForm1::MeasurePivotRows(int AColumn, int AFirst, int AEnd)
{
    const int row = FPivotModel->LongestTextRow(AColumn, AFirst, AEnd);
    if (row < 0)
        return;
    QTableView* grid = FUi->sgAnalysis;
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    const int gridLine = grid->showGrid() ? 1 : 0;
    const int width = grid->itemDelegate()->sizeHint(option, FPivotModel->index(row, AColumn)).width() + gridLine;
    int& measured = FPivotTextWidths[std::size_t(AColumn)];
    measured = std::max(measured, width);
}

int TForm1::PivotColumnWidth(int AColumn, int AWidth) const
{
    if (AColumn < 0 || std::size_t(AColumn) >= FPivotTextWidths.size()
        || FUserPivotWidths.contains(FPivotModel->ColumnHeader(AColumn), Qt::CaseInsensitive))
        return AWidth;
    return std::max(AWidth, FPivotTextWidths[std::size_t(AColumn)]);
}

void TForm1::NoteUserPivotWidth(int AColumn)
{
    const QString header = FPivotModel->ColumnHeader(AColumn);
    if (!FAllowColumnResizeForSaveEnabled && !header.isEmpty() && !FUserPivotWidths.contains(header, Qt::CaseInsensitive))
        FUserPivotWidths << header;
}
