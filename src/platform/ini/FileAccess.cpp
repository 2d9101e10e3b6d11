#include "FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The mode bits of the owner alone; the "User" flags stand for the running user's access.
constexpr QFileDevice::Permissions OwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The permissions of an existing file kept for its owner-only successor: the mode's owner
// bits alone. What the running user may do with it is no guide: the superuser may read any
// file, whatever its mode.
QFileDevice::Permissions OwnerOnlyPermissions(const QString& AFileName)
{
    return QFile(AFileName).permissions() & OwnerReadWrite;
}

// The file a name stands for: a link is followed to the file it points to, which is the one
// replaced.
QString LinkedFile(const QString& AFileName)
{
    QFileInfo file(AFileName);
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.filePath();
}

// QSaveFile writes a temporary file and takes the old file's mode for it, or the mode of a new
// file under the creation mask.
QString ReplaceWithSaveFile(const QString& AFileName, const QByteArray& AContent)
{
    QSaveFile file(AFileName);
    // Unbuffered, so that a short write (a full disk, a size limit) shows in the count: a
    // buffered flush can lose it and let the commit replace the file with a truncated one.
    // A save file that is not committed discards what it wrote.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(AContent) != AContent.size())
        return file.error() == QFileDevice::NoError ? QStringLiteral("the data could not be written completely")
                                                   : file.errorString();
    return file.commit() ? QString() : file.errorString();
}

// QSaveFile gives its temporary file the old file's mode, or the creation mask's, before the
// caller can narrow it: a file that others may open while it is empty can be read once it is
// written. QTemporaryFile makes it the owner's alone from the start.
QString ReplaceOwnerOnly(const QString& AFileName, const QByteArray& AContent)
{
    const QString target = LinkedFile(AFileName);
    const QFileInfo existing(target);
    if (existing.isDir())
        return QStringLiteral("it is a folder");
    if (existing.exists() && !existing.isWritable())
        return QStringLiteral("the file is read-only");
    QTemporaryFile part(target + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return part.errorString();
    if (part.write(AContent) != AContent.size() || !part.flush())
        return part.error() == QFileDevice::NoError ? QStringLiteral("the data could not be written completely")
                                                   : part.errorString();
#ifdef Q_OS_UNIX
    if (::fsync(part.handle()) != 0)
        return QStringLiteral("the data could not be written to the disk");
#endif
    // A stricter mode of the old file stays.
    if (!part.setPermissions(existing.exists() ? OwnerOnlyPermissions(target) : OwnerReadWrite))
        return part.errorString();
    part.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(part.fileName().toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        return QString::fromStdString(error.message());
    part.setAutoRemove(false);
    return {};
}

}  // namespace

QString ReplaceFile(const QString& AFileName, const QByteArray& AContent, TFileAccess AAccess)
{
    return AAccess == TFileAccess::OwnerOnly ? ReplaceOwnerOnly(AFileName, AContent)
                                             : ReplaceWithSaveFile(AFileName, AContent);
}

void PrepareOwnerOnlyFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (file.exists()) {
        file.setPermissions(OwnerOnlyPermissions(AFileName));
        return;
    }
    // Made with its mode in one step; a file that appeared meanwhile is left to the writer.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerReadWrite))
        file.close();
}
