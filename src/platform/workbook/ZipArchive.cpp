#include "ZipArchive.h"

#include "Workbook.h"

#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <algorithm>

namespace {

QString ZipErrorText(zip_error_t* AError)
{
    return QString::fromLocal8Bit(zip_error_strerror(AError));
}

}  // namespace

ZipEntryStream::ZipEntryStream(zip_file* AFile, QString AName, std::uint64_t ALimit)
    : FFile(AFile), FName(std::move(AName)), FLimit(ALimit)
{
    QIODevice::open(QIODevice::ReadOnly);
}

ZipEntryStream::~ZipEntryStream()
{
    zip_fclose(FFile);
}

qint64 ZipEntryStream::readData(char* AData, qint64 AMaxSize)
{
    if (!FFailure.isEmpty())
        return -1;
    const zip_int64_t n = zip_fread(FFile, AData, zip_uint64_t(AMaxSize));
    if (n < 0) {
        FFailure = QStringLiteral("the part %1 is damaged (%2)")
                       .arg(FName, ZipErrorText(zip_file_get_error(FFile)));
        FFailureFault = TWorkbookFault::Damaged;
    } else if ((FRead += std::uint64_t(n)) > FLimit) {
        FFailure = QStringLiteral("the part %1 expands to more than %2 bytes").arg(FName).arg(FLimit);
        FFailureFault = TWorkbookFault::TooLarge;
    }
    if (!FFailure.isEmpty()) {
        setErrorString(FFailure);
        return -1;
    }
    return n;
}

ZipArchive::ZipArchive(const QString& AFileName) : FFileName(AFileName)
{
    int code = 0;
    FArchive.reset(zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &code));
    if (!FArchive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = ZipErrorText(&error);
        zip_error_fini(&error);
        Fail(QStringLiteral("the zip archive cannot be read (%1)").arg(text));
    }
    const auto fileSize = std::uint64_t(std::max<qint64>(QFileInfo(AFileName).size(), 0));
    FEntryLimit = std::clamp(fileSize * EntryExpansionRatio, MinEntryLimit, AbsoluteEntryLimit);
    RefuseDuplicateEntries();
}

// Two entries of one name would leave it to chance which of them is read: such an archive is
// damaged (or made to show one thing to one program and another to the next).
void ZipArchive::RefuseDuplicateEntries() const
{
    QSet<QString> names;
    const zip_int64_t count = zip_get_num_entries(FArchive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(FArchive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        // Names are matched as part names are: without regard to case, either separator.
        const QString key = QString::fromUtf8(name).toLower().replace(u'\\', u'/');
        if (names.contains(key))
            Fail(QStringLiteral("the zip archive holds two entries named %1").arg(QString::fromUtf8(name)));
        names.insert(key);
    }
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::TDiscard::operator()(zip* AArchive) const
{
    zip_discard(AArchive);
}

bool ZipArchive::HasSignature(const QByteArray& AHead)
{
    return AHead.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

std::int64_t ZipArchive::EntryIndex(const QString& AName) const
{
    constexpr zip_flags_t flags = ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS;
    const std::int64_t index = zip_name_locate(FArchive.get(), AName.toUtf8().constData(), flags);
    if (index >= 0)
        return index;
    // Some writers separate the folders of entry names with backslashes.
    return zip_name_locate(FArchive.get(), QString(AName).replace(u'/', u'\\').toUtf8().constData(), flags);
}

bool ZipArchive::HasEntry(const QString& AName) const
{
    return EntryIndex(AName) >= 0;
}

std::unique_ptr<ZipEntryStream> ZipArchive::OpenEntry(const QString& AName) const
{
    const std::int64_t index = EntryIndex(AName);
    if (index < 0)
        Fail(QStringLiteral("the part %1 is missing").arg(AName));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive.get(), zip_uint64_t(index), 0, &stat) != 0)
        Fail(QStringLiteral("the part %1 is damaged (%2)").arg(AName, ZipErrorText(zip_get_error(FArchive.get()))));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > FEntryLimit)
        Fail(TWorkbookFault::TooLarge, QStringLiteral("the part %1 expands to more than %2 bytes").arg(AName).arg(FEntryLimit));
    zip_file_t* file = zip_fopen_index(FArchive.get(), zip_uint64_t(index), 0);
    if (!file)
        Fail(QStringLiteral("the part %1 cannot be read (%2)").arg(AName, ZipErrorText(zip_get_error(FArchive.get()))));
    return std::make_unique<ZipEntryStream>(file, AName, FEntryLimit);
}

QByteArray ZipArchive::ReadEntry(const QString& AName, std::uint64_t AMaxBytes) const
{
    const auto device = OpenEntry(AName);
    QByteArray result;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n < 0)
            Fail(*device);
        if (n == 0)
            break;
        if (std::uint64_t(result.size()) + std::uint64_t(n) > AMaxBytes)
            Fail(TWorkbookFault::TooLarge,
                 QStringLiteral("the part %1 expands to more than %2 bytes").arg(AName).arg(AMaxBytes));
        result.append(buffer, n);
    }
    return result;
}

void ZipArchive::Fail(const QString& AProblem) const
{
    RaiseWorkbookError(FFileName, AProblem);
}

void ZipArchive::Fail(TWorkbookFault AFault, const QString& AProblem) const
{
    RaiseWorkbookError(FFileName, AFault, AProblem);
}

void ZipArchive::Fail(const ZipEntryStream& AFailedStream) const
{
    RaiseWorkbookError(FFileName, AFailedStream.FailureFault(), AFailedStream.Failure());
}
