// The program in each of its languages: the info panel with a selected value's statistics,
// whose names must stand whole, and the texts that are longest in German, Russian and Spanish:
// the period column's trends, the pie's legend, the compared periods' names and the rates grid
// of the Options dialog.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "IniFile.h"
#include "MainForm.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTest>

namespace {

const QStringList Languages{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};

}  // namespace

QString TScreenshotScenes::WriteExampleProject(const QString& AName)
{
    // The roles are kept under the words of the language the text table speaks now.
    const QString project = FProjectFolder.filePath(AName + QStringLiteral(".qlm"));
    IniFile ini(project);
    // The project's folder is not the example's: the example is named by its whole path.
    ini.WriteString(SectionKernel, KeyFileName, QFileInfo(FExample).absoluteFilePath());
    ini.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
    ini.WriteString(SectionKernel, STime, QStringLiteral("Date"));
    for (const QString& column : {QStringLiteral("Date"), RegionColumn, ManagerColumn, QStringLiteral("Product")})
        ini.WriteString(SectionColumns, column, QString());
    ini.UpdateFile();
    return project;
}

bool TScreenshotScenes::OpenExampleIn(const QString& ALanguage)
{
    // The language takes effect at a start of the program, from the preferences.
    DestroyForms();
    QSettings(QStringLiteral("Tavrisol"), QStringLiteral("Pivot Table")).setValue("Common/Language", ALanguage);
    ResetTextTable();
    CreateForms(QString());
    ShowFullScreenSize(Form1);
    Form1->FIsFirstActivate = false;
    const QString project = WriteExampleProject(ALanguage);
    AnswerDialogsOf([] { Form1->FUi->acOpen->trigger(); },
                    [&](QWidget* ADialog) { AnswerFileDialog(ADialog, project); });
    if (!Check(ShowsSource(project), ALanguage + QStringLiteral(": the example's project did not open")))
        return false;
    if (Form1->FUi->CalloutPanel1->isVisible())
        QTest::mouseClick(Form1->FUi->SpeedButton1, Qt::LeftButton);
    return true;
}

void TScreenshotScenes::SnapInfoPanelsInEveryLanguage()
{
    for (const QString& language : Languages) {
        if (!OpenExampleIn(language))
            continue;
        ClickPivotCell(0, PivotColumnOf(RegionColumn));
        Snap(QStringLiteral("info-panel-") + language);
    }
}

void TScreenshotScenes::SnapLongestTexts()
{
    const QString german = QStringLiteral("Deutsch");
    if (OpenExampleIn(german)) {
        // The period column with its trends, as wide as they are.
        Snap(QStringLiteral("texts-period-column-") + german);
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        Form1->setGeometry(screen.left(), screen.top(), 800, 600);
        Wait(300);
        // The whole data: the largest sum.
        ClickPivotHeader(0);
        Snap(QStringLiteral("texts-info-panel-800-") + german);
        // Product has more slices than the legend has lines.
        ClickPivotHeader(PivotColumnOf(QStringLiteral("Product")));
        Form1->FUi->acChartPie->trigger();
        Snap(QStringLiteral("texts-pie-legend-800-") + german);
        // A year against the one before: the periods' names differ in their years alone.
        ClickPivotCell(0, PivotColumnOf(RegionColumn));
        Form1->FUi->acCompareCurYearSameLastYear->trigger();
        Form1->FUi->acChartCompareLines->trigger();
        Snap(QStringLiteral("texts-compare-lines-800-") + german);
    }
    for (const QString& language : {QStringLiteral("Русский"), QStringLiteral("Español")}) {
        if (!OpenExampleIn(language))
            continue;
        AnswerDialogsOf([] { Form1->FUi->acOptions->trigger(); }, [&](QWidget* ADialog) {
            ShowDialogTab(ADialog, "tbCalculatedValues");
            Snap(QStringLiteral("texts-options-rates-") + language);
        });
    }
}
