#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// More answers than any walk needs: a dialog that keeps coming back refuses its answer.
constexpr int MaxAnswersPerAction = 12;

}  // namespace

TScreenshotScenes::TScreenshotScenes(QString AFolder, QString AExample)
    : FFolder(std::move(AFolder)), FExample(std::move(AExample))
{
}

void TScreenshotScenes::Snap(const QString& AName)
{
    Wait(300);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(FFolder).arg(++FNumber, 2, 10, QLatin1Char('0')).arg(AName);
    if (!QApplication::primaryScreen()->grabWindow(0).save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void TScreenshotScenes::AnswerDialogsOf(const std::function<void()>& AAction,
                                        const std::function<void(QWidget*)>& AAnswer)
{
    int answers = 0;
    // The dialogs being answered: a message that one of them shows meanwhile (a refusal, a
    // missing file) is answered in turn.
    QList<QPointer<QWidget>> answering;
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || answering.contains(modal))
            return;
        if (++answers > MaxAnswersPerAction) {
            Check(false, QStringLiteral("\"%1\" keeps coming back").arg(modal->windowTitle()));
            watcher.stop();
            // Cancelled, so that the action ends and the run reports it.
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            return;
        }
        answering << modal;
        AAnswer(modal);
        if (modal && modal->isVisible()) {
            if (QPushButton* confirm = ConfirmButton(modal))
                confirm->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->accept();
        }
        answering.removeAll(modal);
    });
    watcher.start();
    AAction();
    watcher.stop();
}

void TScreenshotScenes::SnapDialogsOf(const QString& AName, const std::function<void()>& AAction)
{
    AnswerDialogsOf(AAction, [&](QWidget*) { Snap(AName); });
}

bool TScreenshotScenes::Check(bool ACondition, const QString& AFailure)
{
    if (!ACondition)
        FFailures << AFailure;
    return ACondition;
}

bool TScreenshotScenes::ShowsSource(const QString& AFileName) const
{
    return Form1->IsFileOrDBOpened() && Form1->FFin->Rows() > 0
           && Form1->windowTitle().endsWith(QFileInfo(AFileName).fileName());
}

int TScreenshotScenes::PivotColumnOf(const QString& AHeader)
{
    const int column = PivotColumnHeaded(AHeader);
    Check(column >= 0, QStringLiteral("the Full Pivot Table has no column ") + AHeader);
    return column;
}

bool TScreenshotScenes::Run()
{
    SnapStart();
    if (SnapCommandLineOpen()) {
        SnapHints();
        SnapOptionsTabs();
        SnapSelectionAndFilter();
        SnapGridMenu();
        SnapKeyboardMenu();
        SnapDataView();
        SnapFastPivot();
        SnapNarrowWindows();
        SnapChartStyles();
        SnapPeriodDialogs();
        SnapChartAfterReports();
        SnapReportsWithoutAProgram();
        SnapChartInSmallWindows();
        SnapProject();
        SnapWorkbook();
        SnapDatabase();
        SnapTextsFromTheData();
        SnapInfoPanelsInEveryLanguage();
        SnapLongestTexts();
        SnapWindowOnItsScreen();
    }
    return Finish();
}

bool TScreenshotScenes::RunWindowOnItsScreen()
{
    SnapWindowOnItsScreen();
    return Finish();
}

bool TScreenshotScenes::Finish()
{
    DestroyForms();
    for (const QString& failure : FFailures)
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    return FFailures.isEmpty();
}
