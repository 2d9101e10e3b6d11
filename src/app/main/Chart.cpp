// Chart view: the chart, its styles, rates and time steps. The drawing is ChartDrawing.cpp.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ChartStyleIcons.h"
#include "Finance.h"
#include "PivotChart.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>

#include <algorithm>

namespace {

constexpr int ChartMinimumWidth = 240;

}  // namespace

void TForm1::SetupChart()
{
    FChart = new QChartView(new QChart, this);
    FChart->setObjectName(QStringLiteral("Chart"));
    FChart->setRenderHint(QPainter::Antialiasing);
    // Room for its title, its axes and a few labels whole: in a narrow window the info panel
    // beside it gives way first.
    FChart->setMinimumWidth(ChartMinimumWidth);
    FUi->Splitter2->insertWidget(1, FChart);
    FUi->Splitter2->setStretchFactor(1, 1);
    FUi->spLine->setIcon(LineChartIcon());
    FUi->spCompareLines->setIcon(CompareLinesIcon());
    FUi->spPie->setIcon(PieChartIcon());
    FUi->spHistogram->setIcon(HistogramIcon());
    FPivotChart = new TPivotChart(FChart);
    connect(this, &TForm1::KernelAboutToChange, this, [this] { FChartCluster = nullptr; });
    // The base period's bars take the colour the design gave the current period's, and the
    // reverse.
    const QColor base = FPivotChart->Series1()->color();
    FPivotChart->Series1()->setColor(FPivotChart->Series3()->color());
    FPivotChart->Series3()->setColor(base);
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
    // The selection follows the style: lines show a cluster, the pie and the histogram a
    // column. A column without a shown cluster, or a cluster without a column, stays.
    if ((AValue == csLine || AValue == csCompareLines) && SelectedType() == stParameter) {
        const TParameter* parameter = FSelectedObject.Parameter();
        if (!parameter->Clusters.empty())
            FSelectedObject = parameter->Clusters.front();
    } else if ((AValue == csPie || AValue == csCompareHistogram) && SelectedType() == stCluster) {
        if (TParameter* parameter = FSelectedObject.Cluster()->Parameter)
            FSelectedObject = parameter;
    }
    if (SelectedType() == stParameter)
        FDiagramParameterType = AValue;
    else
        FDiagramClusterType = AValue;
}

void TForm1::SyncActionChecks()
{
    Ui::TForm1& ui = *FUi;
    const std::pair<QAction*, TBarType> barTypes[] = {
        {ui.acAutomatic, btAuto}, {ui.acDay, btDay}, {ui.acWeek, btWeek}, {ui.acMonth, btMonth}, {ui.acYear, btYear}};
    for (const auto& [action, barType] : barTypes)
        action->setChecked(FBarType == barType);
    const std::pair<QAction*, TRateType> rateTypes[] = {{ui.acRateSum, rtSum},
                                                        {ui.acRateCount, rtCount},
                                                        {ui.acRateAverage, rtAverage},
                                                        {ui.acRateShareSum, rtShareSum},
                                                        {ui.acRateShareCount, rtShareCount}};
    for (const auto& [action, rateType] : rateTypes)
        action->setChecked(FRateType == rateType);
    // Until a source is open the window shows the form's default style, Line, and there is
    // no selection whose style the checks could show.
    if (!FIsFileOrDBOpened)
        return;
    const TChartStyle style = GetChartStyle();
    const std::tuple<QAction*, QToolButton*, TChartStyle> styles[] = {
        {ui.acChartLine, ui.spLine, csLine},
        {ui.acChartPie, ui.spPie, csPie},
        {ui.acChartCompareLines, ui.spCompareLines, csCompareLines},
        {ui.acChartCompareHistogram, ui.spHistogram, csCompareHistogram}};
    for (const auto& [action, button, value] : styles) {
        action->setChecked(style == value);
        button->setChecked(style == value);
    }
}

void TForm1::RedrawChart()
{
    SyncActionChecks();
    if (SelectedType() == stCluster && SelectedCluster() != FFin->All()) {
        DrawChart(SelectedCluster());
    } else if (SelectedType() == stParameter) {
        const TParameter* parameter = FSelectedObject.Parameter();
        DrawChart(parameter->Clusters.empty() ? nullptr : parameter->Clusters.front());
    } else {
        DrawChart(FFin->All());
    }
}

void TForm1::acChartLineExecute()
{
    SetChartStyle(csLine);
    SelectCurrentCell();
    RedrawChart();
}

void TForm1::acChartCompareLinesExecute()
{
    SetChartStyle(csCompareLines);
    SelectCurrentCell();
    RedrawChart();
}

void TForm1::acChartPieExecute()
{
    SetChartStyle(csPie);
    SelectChartColumn();
}

void TForm1::acChartCompareHistogramExecute()
{
    SetChartStyle(csCompareHistogram);
    SelectChartColumn();
}

// The pie and the histogram select the column of the selection (which the style has just
// made the selection), else the grid's current column, and draw it.
void TForm1::SelectChartColumn()
{
    int column = -1;
    if (SelectedType() == stParameter) {
        const std::vector<TParameter*>& parameters = FFin->Parameters();
        const auto found = std::find(parameters.begin(), parameters.end(), FSelectedObject.Parameter());
        if (found != parameters.end())
            column = int(found - parameters.begin());
    }
    if (column < 0)
        column = FUi->sgAnalysis->currentIndex().column();
    if (column >= 0)
        SelectParameterColumn(column);
    else
        RedrawChart();
}

void TForm1::acBarTypeExecute(TBarType ABarType)
{
    FBarType = ABarType;
    RedrawChart();
}

void TForm1::acRateTypeExecute(TRateType ARateType)
{
    FRateType = ARateType;
    RedrawChart();
}

void TForm1::FollowMoneyColumn(bool AMoneyBefore)
{
    if (!FFin->IsMoneyUsed())
        FRateType = rtCount;
    else if (!AMoneyBefore && FRateType == rtCount)
        FRateType = rtSum;
}

void TForm1::acHideLegendExecute()
{
    // The action checks and unchecks itself when triggered.
    FPivotChart->SetLegendVisible(!FUi->acHideLegend->isChecked());
}

void TForm1::acWholeStatExecute()
{
    if (!FFin->ParameterTime())
        return;
    SetChartStyle(csLine);
    DrawChart(FFin->All());
}
