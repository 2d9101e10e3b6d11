// Opening sources: the command line, the Options dialog, a project, a workbook, a database.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"
#include "ui_MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The examples' money column; the workbook names it under its group caption ("Amount, Sale").
const QString Money = QStringLiteral("Amount");

bool IsMoneyName(const QString& AName)
{
    return AName == Money || AName.startsWith(Money + QStringLiteral(", "));
}

// True when the dialog is the Options dialog.
bool IsOptions(const QWidget* ADialog)
{
    return ADialog->objectName() == QLatin1String("fmTimeMoney");
}

// The open source sums the money column.
bool SumsMoney()
{
    return Form1->FFin->IsMoneyUsed() && IsMoneyName(Form1->FFin->ParameterMoney()->Name);
}

// The money column chosen in the Options dialog as a user chooses it; false when the list
// offers none.
bool ChooseMoney(QWidget* ADialog)
{
    auto* list = ADialog->findChild<QComboBox*>(QStringLiteral("cbMoney"));
    for (int i = 0; i < list->count(); ++i)
        if (IsMoneyName(list->itemText(i))) {
            list->setCurrentIndex(i);
            return true;
        }
    return false;
}

}  // namespace

void TScreenshotScenes::SnapStart()
{
    CreateForms(QString());
    ShowFullScreenSize(Form1);
    Form1->FIsFirstActivate = false;
    Snap(QStringLiteral("start"));
    DestroyForms();
}

bool TScreenshotScenes::SnapCommandLineOpen()
{
    CreateForms(FExample);
    ShowFullScreenSize(Form1);
    const auto waitForFirstActivation = [] {
        QElapsedTimer clock;
        clock.start();
        while (Form1->FIsFirstActivate && clock.elapsed() < 30000)
            Wait(50);
    };
    AnswerDialogsOf(waitForFirstActivation, [this](QWidget* ADialog) {
        AnswerLoadOptions(ADialog, QStringLiteral("csv"));
        if (!IsOptions(ADialog))
            return;
        // A user looks at the columns the analysis will group by before OK.
        ShowDialogTab(ADialog, "tbSelectParamsAndGroups");
        Snap(QStringLiteral("csv-options-columns"));
        ShowDialogTab(ADialog, "tbBaseParams");
    });
    const bool shown = Check(ShowsSource(FExample), QStringLiteral("the window did not show ") + FExample);
    if (shown)
        Check(SumsMoney(), QStringLiteral("the example does not sum ") + Money);
    Snap(QStringLiteral("csv-opened"));
    return shown;
}

void TScreenshotScenes::AnswerLoadOptions(QWidget* ADialog, const QString& APrefix)
{
    if (!IsOptions(ADialog)) {
        Snap(APrefix + QLatin1Char('-') + ADialog->objectName());
        return;
    }
    Snap(APrefix + QStringLiteral("-options"));
    // A source whose amounts the load did not take for money: the user chooses them.
    auto* noMoney = ADialog->findChild<QCheckBox*>(QStringLiteral("chbMoneyDoNotUse"));
    if (!noMoney->isChecked())
        return;
    Check(ChooseMoney(ADialog), APrefix + QStringLiteral(": no money column ") + Money);
    Snap(APrefix + QStringLiteral("-options-money"));
}

void TScreenshotScenes::SnapOptionsTabs()
{
    // The rates tip sends the user to Options > Calculated rates, where the dialog opens.
    AnswerDialogsOf([] { Form1->FUi->acOptions->trigger(); }, [this](QWidget* ADialog) {
        Snap(QStringLiteral("options-calculated-rates"));
        ShowDialogTab(ADialog, "tbCommon");
        Snap(QStringLiteral("options-common"));
    });
}

void TScreenshotScenes::SnapProject()
{
    const QString project = FProjectFolder.filePath(QStringLiteral("Sales.qlm"));
    AnswerDialogsOf([] { Form1->FUi->acSaveAs->trigger(); }, [&](QWidget* ADialog) {
        Snap(QStringLiteral("save-as-dialog"));
        AnswerFileDialog(ADialog, project);
    });
    if (!Check(QFileInfo::exists(project), QStringLiteral("Save As wrote no project")))
        return;
    AnswerDialogsOf([] { Form1->FUi->acOpen->trigger(); },
                    [&](QWidget* ADialog) { AnswerFileDialog(ADialog, project); });
    Check(ShowsSource(project) && SumsMoney(), QStringLiteral("the project did not open with its data"));
    Snap(QStringLiteral("project-opened"));
}

void TScreenshotScenes::SnapWorkbook()
{
    const QString workbook = QFileInfo(FExample).absoluteDir().filePath(QStringLiteral("Sales.xlsx"));
    AnswerDialogsOf([] { Form1->FUi->acOpen->trigger(); }, [&](QWidget* ADialog) {
        if (qobject_cast<QFileDialog*>(ADialog)) {
            Snap(QStringLiteral("open-dialog"));
            AnswerFileDialog(ADialog, workbook);
        } else if (ADialog->objectName() == QLatin1String("fmExcel")) {
            Snap(QStringLiteral("workbook-sheet-range"));
        } else {
            AnswerLoadOptions(ADialog, QStringLiteral("workbook"));
        }
    });
    Check(ShowsSource(workbook) && SumsMoney(), QStringLiteral("the workbook did not open with its data"));
    Snap(QStringLiteral("workbook-opened"));
}

void TScreenshotScenes::SnapDatabase()
{
    // The dialog offers the example database.
    AnswerDialogsOf([] { Form1->FUi->acDBConnect->trigger(); }, [this](QWidget* ADialog) {
        if (ADialog->objectName() == QLatin1String("fmDBConnection"))
            Snap(QStringLiteral("database-dialog"));
        else
            AnswerLoadOptions(ADialog, QStringLiteral("database"));
    });
    Check(ShowsSource(QStringLiteral("SalesDataBase.sqlite")) && SumsMoney(),
          QStringLiteral("the example database did not open with its data"));
    Snap(QStringLiteral("database-opened"));
}
