// Chart view: the chart, its styles, rates and time steps.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ChartStyleIcons.h"
#include <QChart>
#include <QChartView>

void TForm1::SetupChart()
{
    FChart = new QChartView(new QChart, this);
    FChart->setObjectName(QStringLiteral("Chart"));
    FChart->setRenderHint(QPainter::Antialiasing);
    FUi->Splitter2->insertWidget(1, FChart);
    FUi->Splitter2->setStretchFactor(1, 1);
    FUi->spLine->setIcon(LineChartIcon());
    FUi->spCompareLines->setIcon(CompareLinesIcon());
    FUi->spPie->setIcon(PieChartIcon());
    FUi->spHistogram->setIcon(HistogramIcon());
}

void TForm1::DrawChart(TCluster* ACluster)
{
    (void)ACluster;
}

void TForm1::RedrawChart()
{
}

TChartStyle TForm1::GetChartStyle() const
{
    switch (SelectedType()) {
    case stParameter:
        return FDiagramParameterType;
    case stCluster:
        return FDiagramClusterType;
    case stNone:
        break;
    }
    return csNone;
}

void TForm1::SetChartStyle(TChartStyle AValue)
{
    (void)AValue;
}

void TForm1::SyncActionChecks()
{
}

void TForm1::acChartLineExecute()
{
}

void TForm1::acChartCompareLinesExecute()
{
}

void TForm1::acChartPieExecute()
{
}

void TForm1::acChartCompareHistogramExecute()
{
}

void TForm1::acBarTypeExecute(TBarType ABarType)
{
    (void)ABarType;
}

void TForm1::acRateTypeExecute(TRateType ARateType)
{
    (void)ARateType;
}

void TForm1::acHideLegendExecute()
{
}

void TForm1::acWholeStatExecute()
{
}
