// What the two reports share: where they are written and how they are opened.
#include "MainForm.h"

#include "UrlOpener.h"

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
    if (AReport.Opened)
        return AFinished;
    return ANoProgram + QStringLiteral("\n\n") + QDir::toNativeSeparators(AReport.FileName);
}
