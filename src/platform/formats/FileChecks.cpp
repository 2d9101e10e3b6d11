#include "FileChecks.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QString KindProblem(TPathKind AKind)
{
    switch (AKind) {
    case TPathKind::Folder:
        return QStringLiteral("it is a folder");
    case TPathKind::NamedPipe:
        return QStringLiteral("it is a named pipe, not a regular file");
    case TPathKind::Device:
        return QStringLiteral("it is a device, not a regular file");
    case TPathKind::Missing:
    case TPathKind::RegularFile:
    case TPathKind::Other:
        break;
    }
    return QStringLiteral("it is not a regular file");
}

}  // namespace

TPathKind PathKind(const QString& APath)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(APath).constData(), &status) != 0)
        return TPathKind::Missing;
    if (S_ISREG(status.st_mode))
        return TPathKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return TPathKind::Folder;
    if (S_ISFIFO(status.st_mode))
        return TPathKind::NamedPipe;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return TPathKind::Device;
    return TPathKind::Other;
#else
    const QFileInfo info(APath);
    if (!info.exists())
        return TPathKind::Missing;
    if (info.isDir())
        return TPathKind::Folder;
    return info.isFile() ? TPathKind::RegularFile : TPathKind::Other;
#endif
}

NotARegularFileError::NotARegularFileError(const QString& AFileName, TPathKind AKind)
    : FileError(AFileName, KindProblem(AKind)), FKind(AKind)
{
}

FileTooLargeError::FileTooLargeError(const QString& AFileName, qint64 ALimitBytes)
    : FileError(AFileName, QStringLiteral("it is larger than %1 bytes").arg(ALimitBytes)), FLimitBytes(ALimitBytes)
{
}

void RequireRegularFile(const QString& APath)
{
    const TPathKind kind = PathKind(APath);
    if (kind != TPathKind::Missing && kind != TPathKind::RegularFile)
        throw NotARegularFileError(APath, kind);
}

void RequireSizeAtMost(const QString& APath, qint64 ALimitBytes)
{
    if (QFileInfo(APath).size() > ALimitBytes)
        throw FileTooLargeError(APath, ALimitBytes);
}
