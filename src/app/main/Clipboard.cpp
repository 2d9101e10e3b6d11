// Copies of grids, cells and the chart to the clipboard.
#include "MainForm.h"

#include "ui_MainForm.h"

#include <QTableView>

QTableView* TForm1::ActiveGrid() const
{
    return FUi->sgAnalysis;
}

void TForm1::CopyGridToClipboard(QTableView* AGrid)
{
    (void)AGrid;
}

void TForm1::CopyDataToClipboard()
{
}

void TForm1::acCopyCellExecute()
{
}

void TForm1::acCopyGridExecute()
{
}

void TForm1::acCopyPropertiesExecute()
{
}

void TForm1::acCopyChartExecute()
{
}
