// Chart view: drawing the chart of the selection.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "WaitCursor.h"

#include "Conversions.h"
#include "Finance.h"
#include "PivotChart.h"
#include "pvConstants.h"

#include <QChartView>
#include <QLineSeries>
#include <QToolButton>

namespace {

// The value of a statistic as the chart plots it: a rate without a value is 0.
double ChartValue(const TCluster& ACluster, TRateType ARateType)
{
    return double(ACluster.RateValueByRateType(ARateType).AsExtended());
}

QString PeriodTitle(TDate AFrom, TDate ATo, const FormatSettings& AFormat)
{
    return DateToStr(AFrom, AFormat) + QStringLiteral(" - ") + DateToStr(ATo, AFormat);
}

}  // namespace

void TForm1::DrawChart(TCluster* ACluster)
{
    const TWaitCursor busy;
    FChartCluster = ACluster;
    if (!FFin->IsTimeUsed())
        FDiagramParameterType = csPie;
    TPivotChart& chart = *FPivotChart;
    Chart()->show();
    chart.SetFormat(FFin->Format());
    chart.PairLineColours();
    chart.SetMarksTipStyle(smsLabelValue);
    chart.SetLegendTextStyle(ltsRightValue);
    chart.Clear();

    // A cluster of the time column (or of no column) has no pie: it shows its line.
    if (SelectedType() == stCluster) {
        const TParameter* parameter = SelectedCluster()->Parameter;
        if ((!parameter || parameter->ParameterType == ptDate) && GetChartStyle() == csPie) {
            SetChartStyle(csLine);
            SyncActionChecks();
        }
    }
    chart.SetTitle(ChartTitle());

    std::size_t bars = 0;
    if (SelectedType() == stCluster && FFin->IsTimeUsed())
        DrawClusterChart(ACluster);
    if (SelectedType() == stParameter || !FFin->IsTimeUsed())
        DrawParameterChart(ACluster);
    if (GetChartStyle() == csLine)
        bars = std::size_t(chart.Series4()->count());

    if (SelectedType() == stParameter)
        chart.SetBottomAxisLabels(45, 0);
    else
        chart.SetBottomAxisLabels(0, 10);

    const TChartStyle style = GetChartStyle();
    if (style == csPie || style == csCompareLines || style == csCompareHistogram || bars < 10)
        chart.SetLegendVisible(!FUi->acHideLegend->isChecked());
}

// The title: the filters in force (and the pending one, where the chart shows it), the
// column, and the statistic.
QString TForm1::ChartTitle() const
{
    // The whole data's line (the word-processor report draws it whatever is selected) shows
    // the rows of the filters in force alone.
    const bool wholeData = SelectedType() == stCluster && FChartCluster == FFin->All();
    // The pending filter's button is the bar's last, after "All" and the applied ones.
    const std::size_t count = FFilterSpeedButtons.size();
    const bool pending = FFilterCandidate && count > 1;
    const std::size_t applied = pending ? count - 1 : count;
    // Without a time column the chart of the pending filter is its column's pie.
    const bool candidateShown = pending && FFin->IsTimeUsed() && !wholeData;
    QStringList names;
    for (std::size_t i = 1; i < applied; ++i)
        names << FFilterSpeedButtons[i]->LiteralText();
    if (candidateShown)
        names << FFilterSpeedButtons.back()->LiteralText();
    if (names.isEmpty() && SelectedType() == stCluster && (!pending || wholeData))
        names << SAll;
    if (SelectedType() == stParameter)
        names << FSelectedObject.Parameter()->Name;
    if (!FFin->IsTimeUsed() && SelectedType() == stCluster && SelectedCluster()->Parameter)
        names << SelectedCluster()->Parameter->Name;
    QString title = names.join(QStringLiteral(", ")) + QStringLiteral(" - ") + TRatesGrid::RateToString(FRateType);
    if (FRateType == rtShareSum || FRateType == rtShareCount)
        title += QStringLiteral(", %");
    return title;
}

// A cluster over time: its line, or its current period against its base period.
void TForm1::DrawClusterChart(TCluster* ACluster)
{
    if (!ACluster)
        return;
    TPivotChart& chart = *FPivotChart;
    std::vector<double> values;
    std::vector<TDateTime> dates;
    TBarType step = btAuto;
    switch (FDiagramClusterType) {
    case csLine:
        ACluster->GetBar(FBarType, FRateType, values, dates, step);
        chart.SetMarksTipStyle(smsXY);
        chart.SetLegendTextStyle(ltsXAndValueAndText);
        chart.FormatBottomAxis(step);
        chart.DrawLine(dates, values, step);
        break;
    case csCompareLines: {
        // Both periods share the places 0, 1, 2 ..., so that their first bars stand together;
        // each point is labelled with its bar's date in the current period's format.
        const auto drawPeriod = [&](TPeriod* APeriod, QLineSeries* ASeries, bool AFormatAxis) {
            values.clear();
            dates.clear();
            APeriod->GetBar(FBarType, FRateType, values, dates, step);
            if (AFormatAxis)
                chart.FormatBottomAxis(step);
            QStringList labels;
            for (TDateTime date : dates)
                labels << FormatDateTime(chart.DateTimeFormat(), date, FFin->Format());
            chart.DrawLabelledLine(ASeries, values, labels,
                                   PeriodTitle(APeriod->BeginDate(), APeriod->EndDate(), FFin->Format()));
        };
        drawPeriod(ACluster->CurrentPeriod(), chart.Series4(), true);
        drawPeriod(ACluster->BasePeriod(), chart.Series5(), false);
        break;
    }
    default:
        break;
    }
}

// A column: the pie of its shown clusters, or each cluster's base period beside its current
// period.
void TForm1::DrawParameterChart(TCluster* ACluster)
{
    if (!ACluster)
        return;
    TPivotChart& chart = *FPivotChart;
    const TParameter* parameter = ACluster->Parameter;
    const std::vector<TCluster*> clusters =
        parameter ? parameter->Clusters : std::vector<TCluster*>{ACluster};
    switch (FDiagramParameterType) {
    case csPie: {
        if (!parameter)
            break;
        std::vector<double> values;
        QStringList labels;
        // The legend writes the values as the grids do.
        QStringList texts;
        for (const TCluster* cluster : clusters) {
            labels << cluster->Name.left(MaxLabelLength);
            values.push_back(ChartValue(*cluster, FRateType));
            texts << cluster->RateValueAsStrByRateType(FRateType, false);
        }
        chart.DrawPie(values, labels, texts);
        break;
    }
    case csCompareHistogram: {
        constexpr int HistogramLabelLength = 29;
        const FormatSettings& format = FFin->Format();
        QStringList labels;
        std::vector<double> base;
        std::vector<double> current;
        QStringList baseMarks;
        QStringList currentMarks;
        for (const TCluster* cluster : clusters) {
            labels << cluster->Name.left(HistogramLabelLength);
            current.push_back(ChartValue(*cluster->CurrentPeriod(), FRateType));
            currentMarks << FloatToKMB(current.back(), format);
            base.push_back(ChartValue(*cluster->BasePeriod(), FRateType));
            baseMarks << FloatToKMB(base.back(), format);
        }
        chart.DrawHistogram(PeriodTitle(FFin->BasePeriodFrom(), FFin->BasePeriodTo(), format),
                            PeriodTitle(FFin->CurPeriodFrom(), FFin->CurPeriodTo(), format), labels, base,
                            baseMarks, current, currentMarks);
        break;
    }
    default:
        break;
    }
}
