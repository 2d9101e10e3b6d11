// The Full Pivot Table: its grid, the selection of cells and columns.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Cluster.h"

void TForm1::SetupPivotGrid()
{
}

void TForm1::FillGrid()
{
}

void TForm1::sgAnalysisApplyStyleLookup(QAbstractItemView* AGrid)
{
    (void)AGrid;
}

void TForm1::sgAnalysisSelectCell(int ACol, int ARow)
{
    (void)ACol;
    (void)ARow;
}

void TForm1::sgAnalysisHeaderClick(int AColumn)
{
    (void)AColumn;
}

void TForm1::sgAnalysisColumnMoved(int AFromIndex, int AToIndex)
{
    (void)AFromIndex;
    (void)AToIndex;
}

void TForm1::ColumnResized()
{
}

void TForm1::sgAnalysisMouseUp()
{
}

void TForm1::sgAnalysisDblClick()
{
}

void TForm1::SelectCurrentCell()
{
}

void TForm1::SelectParameterColumn(int AIndex)
{
    (void)AIndex;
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

void TForm1::acHideColumnExecute()
{
}
