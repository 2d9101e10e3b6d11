// The closing message of each report on a desktop with no program for its kind of file.
#include "ScreenshotScenes.h"

#include "AppForms.h"
#include "MainForm.h"
#include "UrlOpener.h"
#include "ui_MainForm.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>

void TScreenshotScenes::SnapReportsWithoutAProgram()
{
    QTemporaryDir reports;
    Form1->SetReportFolder(reports.path());
    // The opener always fails, as on a desktop with no program for the file, so each report ends
    // with a message.
    SetUrlOpener([](const QUrl&) { return false; });
    const auto desktopOpenerBack = qScopeGuard([] { SetUrlOpener({}); });

    const std::pair<QAction*, QString> scenes[] = {
        {Form1->FUi->acReportInExcel, QStringLiteral("excel-report-without-a-program")},
        {Form1->FUi->acReportInWord, QStringLiteral("word-report-without-a-program")}};
    for (const auto& [report, name] : scenes) {
        QString message;
        AnswerDialogsOf([report] { report->trigger(); },
                        [&](QWidget* AModal) {
                            // Only a QMessageBox gives its text. The check below requires that
                            // text to contain the temporary folder's path, which shows the message
                            // names the written file.
                            if (auto* box = qobject_cast<QMessageBox*>(AModal))
                                message = box->text();
                            Snap(name);
                        });
        Check(message.contains(reports.path()), QStringLiteral("%1 names no written file").arg(name));
    }
}
