#include "Workbook.h"

#include "OpcPackage.h"
#include "WorkbookReader.h"
#include "biff12/Biff12Reader.h"
#include "biff8/Biff8Reader.h"
#include "biff8/BiffGlobals.h"
#include "biff8/BiffRecordTypes.h"
#include "biff8/CompoundFile.h"
#include "ooxml/OoxmlReader.h"

#include <QFile>
#include <QtEndian>

namespace {

// A part big enough for the type text of an OpenDocument package.
constexpr std::uint64_t MimeTypeBytes = 256;

// Whether a zip package is an OpenDocument spreadsheet: its "mimetype" entry names the type.
bool IsOpenDocumentSpreadsheet(const ZipArchive& AArchive)
{
    const QString entry = QStringLiteral("mimetype");
    return AArchive.HasEntry(entry)
           && AArchive.ReadEntry(entry, MimeTypeBytes).startsWith("application/vnd.oasis.opendocument.spreadsheet");
}

// Whether a file starts like an Excel 2, 3 or 4 workbook: a BOF record of those versions at
// the very start, not inside a compound document.
bool HasOldExcelSignature(const QByteArray& AHead)
{
    if (AHead.size() < 4)
        return false;
    const std::uint16_t type = qFromLittleEndian<std::uint16_t>(AHead.constData());
    const std::uint16_t size = qFromLittleEndian<std::uint16_t>(AHead.constData() + 2);
    const bool oldBof = type == BiffRecord::Bof2 || type == BiffRecord::Bof3 || type == BiffRecord::Bof4;
    return oldBof && size >= 4 && size <= 16;
}

std::unique_ptr<TWorkbookReader> CreatePackageReader(const QString& AFileName)
{
    auto archive = std::make_unique<ZipArchive>(AFileName);
    QString workbookPart = OfficeDocumentPart(*archive);
    if (workbookPart.isEmpty() && archive->HasEntry(QStringLiteral("xl/workbook.xml")))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (workbookPart.endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive))
        return CreateBiff12Reader(std::move(archive));
    if (workbookPart.isEmpty() && IsOpenDocumentSpreadsheet(*archive))
        RaiseWorkbookError(AFileName, TWorkbookFault::NotSupported,
                           QStringLiteral("OpenDocument spreadsheets (.ods) are not supported"));
    if (workbookPart.isEmpty() || !archive->HasEntry(workbookPart))
        RaiseWorkbookError(AFileName, TWorkbookFault::NotAWorkbook,
                           QStringLiteral("the zip package holds no workbook part"));
    return CreateOoxmlReader(std::move(archive), workbookPart);
}

}  // namespace

std::unique_ptr<Workbook> OpenWorkbook(const QString& AFileName, const FormatSettings& AFormat)
{
    // Only the first bytes, which tell the format: the reader then reads the file once.
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        RaiseWorkbookError(AFileName, TWorkbookFault::Unreadable, file.errorString());
    const QByteArray head = file.read(8);
    file.close();

    std::unique_ptr<TWorkbookReader> reader;
    if (ZipArchive::HasSignature(head))
        reader = CreatePackageReader(AFileName);
    else if (TCompoundFile::HasSignature(head))
        reader = CreateBiff8Reader(AFileName);
    else if (HasOldExcelSignature(head))
        RaiseWorkbookError(AFileName, TWorkbookFault::NotSupported, OldExcelProblem());
    else
        RaiseWorkbookError(AFileName, TWorkbookFault::NotAWorkbook,
                           QStringLiteral("the file is neither a zip package nor a compound document"));
    return std::make_unique<Workbook>(std::move(reader), AFileName, AFormat);
}
