// The chart after the two reports, in a window 800 pixels wide and in the smallest window.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"
#include "UrlOpener.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

// The region column is selected with the compare histogram chart. The Word and Excel reports run,
// and afterwards the chart must still show that column in that style.
void TScreenshotScenes::SnapChartAfterReports()
{
    const int region = PivotColumnOf(RegionColumn);
    if (region < 0)
        return;
    // The reports open their files with the desktop's program: here nothing is started.
    QTemporaryDir reports;
    Form1->SetReportFolder(reports.path());
    QStringList opened;
    // The opener records each file and reports success, so no desktop program starts. The check at
    // the end expects exactly two files, one per report.
    SetUrlOpener([&opened](const QUrl& AUrl) {
        opened << AUrl.toLocalFile();
        return true;
    });
    // On every exit after this line, the empty opener is set back in place of the recording one.
    const auto desktopOpenerBack = qScopeGuard([] { SetUrlOpener({}); });

    ClickPivotHeader(region);
    Form1->FUi->acChartCompareHistogram->trigger();
    Snap(QStringLiteral("chart-before-reports"));
    // Any dialog the report raises is left unanswered by this callback.
    AnswerDialogsOf([] { Form1->FUi->acReportInWord->trigger(); }, [](QWidget*) {});
    Snap(QStringLiteral("chart-after-word-report"));
    AnswerDialogsOf([] { Form1->FUi->acReportInExcel->trigger(); }, [](QWidget*) {});
    Snap(QStringLiteral("chart-after-excel-report"));
    Check(opened.size() == 2, QStringLiteral("the reports opened %1 files").arg(opened.size()));
    Check(Form1->FSelectedObject.Parameter() && Form1->ChartStyle() == csCompareHistogram,
          QStringLiteral("the reports did not give the chart back"));
}

void TScreenshotScenes::SnapChartInSmallWindows()
{
    const int region = PivotColumnOf(RegionColumn);
    const int product = PivotColumnOf(QStringLiteral("Product"));
    if (region < 0 || product < 0)
        return;
    // The window is placed at the top-left of the screen's free area at 800 × 600. The short wait
    // lets the layout settle before the snapshot.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    Form1->setGeometry(screen.left(), screen.top(), 800, 600);
    Wait(300);
    ClickPivotCell(1, region);
    Form1->FUi->acChartLine->trigger();
    Snap(QStringLiteral("chart-line-800"));
    Form1->FUi->acChartCompareLines->trigger();
    Snap(QStringLiteral("chart-compare-lines-800"));
    // Product has more slices than the legend has lines.
    ClickPivotHeader(product);
    Form1->FUi->acChartPie->trigger();
    Snap(QStringLiteral("chart-pie-legend-800"));
    Form1->FUi->acChartCompareHistogram->trigger();
    Snap(QStringLiteral("chart-histogram-800"));

    // The smallest window is the form's own minimum size. The cell is clicked again after the
    // resize.
    const QSize smallest = Form1->minimumSize();
    Form1->setGeometry(screen.left(), screen.top(), smallest.width(), smallest.height());
    Wait(300);
    ClickPivotCell(1, region);
    Form1->FUi->acChartLine->trigger();
    Snap(QStringLiteral("chart-smallest-window"));
    // The full-screen size is restored for the scenes that follow.
    ShowFullScreenSize(Form1);
}
