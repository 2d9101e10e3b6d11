// The chart in its styles and the period dialogs.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Cluster.h"
#include "Finance.h"
#include "MainForm.h"
#include "ui_MainForm.h"

#include <QTest>
#include <QToolButton>

void TScreenshotScenes::SnapChartStyles()
{
    // Back to the whole data ("Clear filters"), then a region: the line of a cell, the pie and
    // the histogram of its column.
    QTest::mouseClick(Form1->FFilterSpeedButtons.front(), Qt::LeftButton);
    Check(Form1->FFin->Filters().size() == 1, QStringLiteral("\"Clear filters\" left filters"));
    const int region = PivotColumnOf(RegionColumn);
    if (region < 0)
        return;
    ClickPivotCell(1, region);
    const std::pair<QAction*, QString> styles[] = {
        {Form1->FUi->acChartLine, QStringLiteral("chart-line")},
        {Form1->FUi->acChartCompareLines, QStringLiteral("chart-compare-lines")},
        {Form1->FUi->acChartPie, QStringLiteral("chart-pie")},
        {Form1->FUi->acChartCompareHistogram, QStringLiteral("chart-histogram")},
    };
    for (const auto& [action, name] : styles) {
        action->trigger();
        Snap(name);
    }
}

void TScreenshotScenes::SnapPeriodDialogs()
{
    // Time > Compare periods > Customize periods.
    SnapDialogsOf(QStringLiteral("compare-periods-dialog"), [] { Form1->FUi->acCompare->trigger(); });
    Snap(QStringLiteral("periods-compared"));
    // Time > Select period > Customize period: the period becomes a cell of the time column.
    SnapDialogsOf(QStringLiteral("period-dialog"), [] { Form1->FUi->acCustomizePeriod->trigger(); });
    const TCluster* period = Form1->FSelectedCell;
    Check(period && period->Parameter == Form1->FFin->ParameterTime() && period->Name.contains(QStringLiteral(" - ")),
          QStringLiteral("the custom period is not selected"));
    Snap(QStringLiteral("custom-period"));
}
