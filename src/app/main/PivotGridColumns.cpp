// The Full Pivot Table's columns: moving, resizing and hiding them, and the double click.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Finance.h"
#include "Parameter.h"
#include "PivotGridModel.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Moves one entry of a list as the grid moved a column.
template <typename T>
void MoveItem(std::vector<T>& AList, int AFrom, int ATo)
{
    const T item = AList[std::size_t(AFrom)];
    AList.erase(AList.begin() + AFrom);
    AList.insert(AList.begin() + ATo, item);
}

}  // namespace

// The user dragged a header. The kernel's Parameters holds the columns' order, so the header
// goes back to showing the model's columns in their own order, and the model follows the
// kernel instead: the view and the kernel then agree on what column c is.
void TForm1::sgAnalysisHeaderMoved(int AOldVisual, int ANewVisual)
{
    QHeaderView* header = FUi->sgAnalysis->horizontalHeader();
    {
        const QSignalBlocker quiet(header);
        header->moveSection(ANewVisual, AOldVisual);
    }
    sgAnalysisColumnMoved(AOldVisual, ANewVisual);
}

void TForm1::sgAnalysisColumnMoved(int AFromIndex, int AToIndex)
{
    std::vector<TParameter*>& parameters = FFin->Parameters();
    const int count = std::min(int(parameters.size()), FPivotModel->columnCount());
    if (AFromIndex == AToIndex || AFromIndex < 0 || AToIndex < 0 || AFromIndex >= count || AToIndex >= count)
        return;
    QTableView* grid = FUi->sgAnalysis;
    std::vector<int> widths;
    for (int column = 0; column < FPivotModel->columnCount(); ++column)
        widths.push_back(grid->columnWidth(column));
    MoveItem(parameters, AFromIndex, AToIndex);
    FPivotModel->ColumnMoved(AFromIndex, AToIndex);
    // A column keeps its width where it lands.
    MoveItem(widths, AFromIndex, AToIndex);
    if (std::max(AFromIndex, AToIndex) < int(FPivotTextWidths.size())) {
        MoveItem(FPivotTextWidths, AFromIndex, AToIndex);
        // The measuring under way goes on from the first column, which covers the one it was in.
        FPivotMeasure.Column = 0;
    }
    {
        // Widths the columns had, not the user's new ones.
        const QScopedValueRollback programWidths(FAllowColumnResizeForSaveEnabled, true);
        for (int column = 0; column < int(widths.size()); ++column)
            grid->setColumnWidth(column, widths[std::size_t(column)]);
    }
    FUi->acSave->setEnabled(true);
}

void TForm1::ColumnResized()
{
    if (!FAllowColumnResizeForSaveEnabled)
        FUi->acSave->setEnabled(true);
}

void TForm1::sgAnalysisDblClick()
{
    acAddFilterExecute();
    FUi->sgInfo->setFocus();
    FUi->TabControl1->setCurrentWidget(FUi->tbData);
}

void TForm1::acHideColumnExecute()
{
    // The column the user opened the menu over: by the time its item is chosen, the pointer
    // rests on the menu, which may stand over the next column.
    const int column = FPopupColumn;
    std::vector<TParameter*>& parameters = FFin->Parameters();
    // The first and the last column stay, and so does the time column.
    if (column < 1 || column >= int(parameters.size()) - 1 || parameters[std::size_t(column)]->ParameterType == ptDate)
        return;
    // Hiding selects nothing: the grid moves its cursor off the column that goes, and the
    // refill puts it back on the selection, neither of which is the user's choice of a cell.
    const QScopedValueRollback quiet(FIsDoNotOnSelectCell, true);
    parameters.erase(parameters.begin() + column);
    FPivotModel->ColumnRemoved(column);
    RefreshAll();
}
