// What the two reports share: where they are written, how they are opened and what the user
// is told of them.
#include "MainForm.h"

#include "LiteralText.h"
#include "UrlOpener.h"
#include "pvConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

bool TForm1::OpenReport(const QString& AFileName)
{
    return OpenUrl(QUrl::fromLocalFile(AFileName));
}

void TForm1::SetReportFolder(const QString& AFolder)
{
    FReportPublisher = ReportPublisher(OpenReport, AFolder);
}

QString TForm1::ReportOutcome(const PublishedReport& AReport, const QString& AFinished)
{
    // Named also when a program took the file: the desktop may start none for it at once, and
    // the user then has to find it.
    QString text = AFinished + QStringLiteral("\n\n") + SReportWrittenTo + u'\n'
                   + QDir::toNativeSeparators(AReport.FileName);
    // The report needs no program to be written, only to be shown.
    if (!AReport.Opened)
        text += QStringLiteral("\n\n") + SNoProgramForReport.arg(u'.' + QFileInfo(AReport.FileName).suffix());
    return text;
}

void TForm1::ShowReportOutcome(const PublishedReport& AReport, const QString& AFinished,
                               QMessageBox::StandardButtons AButtons)
{
    ShowFileMessage(this, QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                    ReportOutcome(AReport, AFinished), AButtons);
}
