// The program in each of its languages: the info panel with a selected value's statistics,
// whose names must stand whole.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "IniFile.h"
#include "MainForm.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QSettings>
#include <QTest>

namespace {

const QStringList Languages{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};

}  // namespace

void TScreenshotScenes::SnapInfoPanelsInEveryLanguage()
{
    for (const QString& language : Languages) {
        // The language takes effect at a start of the program, from the preferences.
        DestroyForms();
        QSettings(QStringLiteral("Tavrisol"), QStringLiteral("Pivot Table")).setValue("Common/Language", language);
        ResetTextTable();
        CreateForms(QString());
        ShowFullScreenSize(Form1);
        Form1->FIsFirstActivate = false;
        // A project saved in the language gives the roles, so that nothing is asked.
        const QString project = FProjectFolder.filePath(language + QStringLiteral(".qlm"));
        {
            IniFile ini(project);
            ini.WriteString(SectionKernel, KeyFileName, FExample);
            ini.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
            ini.WriteString(SectionKernel, STime, QStringLiteral("Date"));
            for (const QString& column : {QStringLiteral("Date"), RegionColumn, ManagerColumn})
                ini.WriteString(SectionColumns, column, QString());
            ini.UpdateFile();
        }
        AnswerDialogsOf([] { Form1->FUi->acOpen->trigger(); },
                        [&](QWidget* ADialog) { AnswerFileDialog(ADialog, project); });
        if (!Check(ShowsSource(project), language + QStringLiteral(": the example's project did not open")))
            continue;
        if (Form1->FUi->CalloutPanel1->isVisible())
            QTest::mouseClick(Form1->FUi->SpeedButton1, Qt::LeftButton);
        ClickPivotCell(0, PivotColumnOf(RegionColumn));
        Snap(QStringLiteral("info-panel-") + language);
    }
}
