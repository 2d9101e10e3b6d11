#include "FileAccess.h"

#include <QFile>

namespace {

// The mode bits of the owner alone; the "User" flags stand for the running user's access.
constexpr QFileDevice::Permissions OwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

bool PrepareOwnerOnlyFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (file.exists()) {
        file.setPermissions(file.permissions() & OwnerReadWrite);
        return false;
    }
    // Made with its mode in one step; a file that appeared meanwhile is left to the writer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerReadWrite))
        return false;
    file.close();
    return true;
}

QFileDevice::Permissions OwnerOnlyPermissions(const QString& AFileName)
{
    return QFile(AFileName).permissions() & OwnerReadWrite;
}
