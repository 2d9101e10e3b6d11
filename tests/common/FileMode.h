#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of a file or folder as the system keeps them (0600, 0755, ...), -1 when
// it does not exist.
inline int FileMode(const QString& AFileName)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(AFileName).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Sets the permission bits of a file or folder; answers whether it could.
inline bool SetFileMode(const QString& AFileName, int AMode)
{
    return ::chmod(QFile::encodeName(AFileName).constData(), mode_t(AMode)) == 0;
}

// The permission bits the process's file-creation mask leaves of ACreated (0666 for files).
inline int ModeUnderUmask(int ACreated)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ACreated & ~int(mask);
}
