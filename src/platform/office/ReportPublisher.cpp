#include "ReportPublisher.h"

#include "DocumentOdtWriter.h"
#include "ReportFile.h"
#include "WorkbookXlsxWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

bool OpenWithDefaultProgram(const QString& AFileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName));
}

ReportPublisher::ReportPublisher(ReportOpener AOpener, QString AFolder)
    : FOpener(std::move(AOpener)), FFolder(std::move(AFolder))
{
}

QString ReportPublisher::Folder() const
{
    return FFolder.isEmpty() ? QDir::tempPath() : FFolder;
}

PublishedReport ReportPublisher::Publish(const ReportWorkbook& ABook) const
{
    return Open(WriteNewReportFile(Folder(), QStringLiteral(".xlsx"),
                                   [&](const QString& APartName) { WriteXlsx(ABook, APartName); }));
}

PublishedReport ReportPublisher::Publish(const ReportDocument& ADocument) const
{
    return Open(WriteNewReportFile(Folder(), QStringLiteral(".odt"),
                                   [&](const QString& APartName) { WriteOdt(ADocument, APartName); }));
}

PublishedReport ReportPublisher::Open(const QString& AFileName) const
{
    return {AFileName, FOpener(AFileName)};
}
