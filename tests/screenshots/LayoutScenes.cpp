// The window at the sizes a user may give it.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"
#include "ui_MainForm.h"

#include <QTest>
#include <QToolButton>

void TScreenshotScenes::SnapNarrowWindows()
{
    const int region = PivotColumnOf(RegionColumn);
    const int manager = PivotColumnOf(ManagerColumn);
    const int product = PivotColumnOf(QStringLiteral("Product"));
    const int city = PivotColumnOf(QStringLiteral("City"));
    if (region < 0 || manager < 0 || product < 0 || city < 0)
        return;
    // Three filters and a candidate: five buttons, more than a row of the narrower windows
    // holds beside the search box.
    QTest::mouseClick(Form1->FFilterSpeedButtons.front(), Qt::LeftButton);
    for (const int column : {region, manager, product}) {
        ClickPivotCell(0, column);
        QTest::mouseClick(Form1->FFilterSpeedButtons.back(), Qt::LeftButton);
    }
    ClickPivotCell(0, city);
    Check(Form1->FFin->Filters().size() == 4 && Form1->FFilterCandidate,
          QStringLiteral("the narrow windows' scene has not three filters and a candidate"));
    for (const QSize size : {QSize(1024, 700), QSize(540, 500), QSize(400, 400)}) {
        Form1->resize(size);
        Snap(QStringLiteral("window-%1x%2-filters").arg(size.width()).arg(size.height()));
    }
    // The candidate's button is there to be clicked, also in the smallest window.
    QTest::mouseClick(Form1->FFilterSpeedButtons.back(), Qt::LeftButton);
    Check(Form1->FFin->Filters().size() == 5, QStringLiteral("the candidate's button of the smallest window applied nothing"));
    Snap(QStringLiteral("window-400x400-filter-applied"));
    ShowFullScreenSize(Form1);
}
