// What the two reports share: where they are written and how they are opened.
#include "MainForm.h"

#include "UrlOpener.h"
#include "pvConstants.h"

#include <QDir>
#include <QUrl>

bool TForm1::OpenReport(const QString& AFileName)
{
    return OpenUrl(QUrl::fromLocalFile(AFileName));
}

void TForm1::SetReportFolder(const QString& AFolder)
{
    FReportPublisher = ReportPublisher(OpenReport, AFolder);
}

QString TForm1::ReportOutcome(const PublishedReport& AReport, const QString& AFinished, const QString& ANoProgram)
{
    // Named also when a program took the file: the desktop may start none for it at once, and
    // the user then has to find it.
    return (AReport.Opened ? AFinished : ANoProgram) + QStringLiteral("\n\n") + SReportWrittenTo + u'\n'
           + QDir::toNativeSeparators(AReport.FileName);
}
