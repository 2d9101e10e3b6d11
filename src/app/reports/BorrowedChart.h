#pragma once

#include "KernelTypes.h"
#include "SelectedObject.h"

#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPoint>

class TCluster;
class TForm1;

// The window's chart as a report borrows it to draw its pictures. Made before the report
// selects and draws anything, it remembers what the chart shows and for what: the selection
// with its marks in the Full Pivot Table, the pending filter, the two chart styles, the
// cluster drawn and the width the info panel leaves it. When it goes, it gives all of that
// back and draws the chart again, so that after the report the chart, its style buttons and
// the views beside it show what they showed before.
class TBorrowedChart {
public:
    explicit TBorrowedChart(TForm1& AForm);
    ~TBorrowedChart();
    TBorrowedChart(const TBorrowedChart&) = delete;
    TBorrowedChart& operator=(const TBorrowedChart&) = delete;

private:
    void GiveBack();
    void MarkGridSelection();

    TForm1& FForm;
    TSelectedObject FSelected;
    TCluster* FSelectedCell;
    TCluster* FCandidate;
    TChartStyle FClusterStyle;
    TChartStyle FParameterStyle;
    TCluster* FDrawn;
    QPersistentModelIndex FCurrentCell;
    QItemSelection FGridSelection;
    QPoint FGridScroll;
    int FPropertiesWidth;
};
