#include "Workbook.h"

#include "OpcPackage.h"
#include "WorkbookReader.h"
#include "biff12/Biff12Reader.h"
#include "biff8/Biff8Reader.h"
#include "biff8/CompoundFile.h"
#include "ooxml/OoxmlReader.h"

#include <QFile>

namespace {

std::unique_ptr<TWorkbookReader> CreatePackageReader(const QString& AFileName)
{
    auto archive = std::make_unique<ZipArchive>(AFileName);
    QString workbookPart = OfficeDocumentPart(*archive);
    if (workbookPart.isEmpty() && archive->HasEntry(QStringLiteral("xl/workbook.xml")))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (workbookPart.endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive)) {
        archive.reset();
        return CreateBiff12Reader(AFileName);
    }
    if (workbookPart.isEmpty() || !archive->HasEntry(workbookPart))
        RaiseWorkbookError(AFileName, QStringLiteral("the file is not a workbook"));
    return CreateOoxmlReader(std::move(archive), workbookPart);
}

std::unique_ptr<TWorkbookReader> CreateCompoundFileReader(const QString& AFileName)
{
    // An .xlsx saved with a password is an encrypted package inside a compound file.
    if (TCompoundFile(AFileName).HasStream(QStringLiteral("EncryptionInfo"))) {
        RaiseWorkbookError(AFileName, QStringLiteral("the workbook is password protected; save it "
                                                     "without a password and open it again"));
    }
    return CreateBiff8Reader(AFileName);
}

}  // namespace

std::unique_ptr<Workbook> OpenWorkbook(const QString& AFileName, const FormatSettings& AFormat)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseWorkbookError(AFileName, QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
    const QByteArray head = file.read(8);
    file.close();

    std::unique_ptr<TWorkbookReader> reader;
    if (ZipArchive::HasSignature(head))
        reader = CreatePackageReader(AFileName);
    else if (TCompoundFile::HasSignature(head))
        reader = CreateCompoundFileReader(AFileName);
    else
        RaiseWorkbookError(AFileName, QStringLiteral("the file is not a workbook"));
    return std::make_unique<Workbook>(std::move(reader), AFileName, AFormat);
}
