/*
 * Publishes reports: each is written under a new name in the publisher's folder and handed to the
 * opener, and the opener's answer comes back with the file name. Without a given folder, a private
 * folder is made in the temporary folder and reused for as long as IsPrivateFolder accepts it.
 */
#include "ReportPublisher.h"

#include "DocumentOdtWriter.h"
#include "PrivateFolder.h"
#include "ReportFile.h"
#include "TemporaryFolder.h"
#include "WorkbookXlsxWriter.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWithDefaultProgram(const QString& AFileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName));
}

ReportPublisher::ReportPublisher(ReportOpener AOpener, QString AFolder)
    : FOpener(std::move(AOpener)), FFolder(std::move(AFolder))
{
}

QString ReportPublisher::Folder()
{
    if (!FFolder.isEmpty())
        return FFolder;
    // A folder that has gone, or whose owner or permissions have changed, is replaced by a new one
    // rather than written into.
    if (FPrivateFolder.isEmpty() || !IsPrivateFolder(FPrivateFolder))
        FPrivateFolder = MakePrivateFolder(TemporaryFolder(), QStringLiteral("Tavrisol Reports"));
    return FPrivateFolder;
}

PublishedReport ReportPublisher::Publish(const ReportWorkbook& ABook)
{
    return Open(WriteNewReportFile(Folder(), QStringLiteral(".xlsx"),
                                   [&](const QString& APartName) { WriteXlsx(ABook, APartName); }));
}

PublishedReport ReportPublisher::Publish(const ReportDocument& ADocument)
{
    return Open(WriteNewReportFile(Folder(), QStringLiteral(".odt"),
                                   [&](const QString& APartName) { WriteOdt(ADocument, APartName); }));
}

PublishedReport ReportPublisher::Open(const QString& AFileName) const
{
    return {AFileName, FOpener(AFileName)};
}
