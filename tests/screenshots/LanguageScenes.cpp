// The program in each of its languages: the info panel with a selected value's statistics,
// whose names must stand whole.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "IniFile.h"
#include "MainForm.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

namespace {

const QStringList Languages{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};

}  // namespace

void TScreenshotScenes::SnapInfoPanelsInEveryLanguage()
{
    // A project gives the roles, so that nothing is asked in any language.
    const QString project = FProjectFolder.filePath(QStringLiteral("Languages.qlm"));
    {
        IniFile ini(project);
        ini.WriteString(SectionKernel, KeyFileName, FExample);
        ini.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
        ini.WriteString(SectionKernel, STime, QStringLiteral("Date"));
        for (const QString& column : {QStringLiteral("Date"), RegionColumn, ManagerColumn})
            ini.WriteString(SectionColumns, column, QString());
        ini.UpdateFile();
    }
    for (const QString& language : Languages) {
        // The language takes effect at a start of the program, from the preferences.
        DestroyForms();
        QSettings(QStringLiteral("Tavrisol"), QStringLiteral("Pivot Table")).setValue("Common/Language", language);
        ResetTextTable();
        CreateForms(project);
        ShowFullScreenSize(Form1);
        QElapsedTimer clock;
        clock.start();
        while (!ShowsSource(project) && clock.elapsed() < 30000)
            Wait(50);
        if (!Check(ShowsSource(project), language + QStringLiteral(": the example's project did not open")))
            continue;
        if (Form1->FUi->CalloutPanel1->isVisible())
            QTest::mouseClick(Form1->FUi->SpeedButton1, Qt::LeftButton);
        ClickPivotCell(0, PivotColumnOf(RegionColumn));
        Snap(QStringLiteral("info-panel-") + language);
    }
}
