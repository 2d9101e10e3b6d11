/*
 * Makes and checks folders that only the user may enter, for reports kept in the shared temporary
 * folder. MakePrivateFolder creates one under a random name, and IsPrivateFolder tells whether a
 * folder still qualifies before it is reused.
 */
#include "PrivateFolder.h"

#include "OfficeError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString MakePrivateFolder(const QString& AParent, const QString& AStem)
{
    // QTemporaryDir makes the folder with a random name and access for its owner alone.
    QTemporaryDir folder(QDir(AParent).filePath(AStem + QStringLiteral(" XXXXXX")));
    if (!folder.isValid())
        RaiseOfficeFileError(AParent, QStringLiteral("a folder for the reports cannot be made in this folder: %1")
                                          .arg(folder.errorString()));
    // The folder outlives the QTemporaryDir, since reports are written into it later.
    folder.setAutoRemove(false);
    return folder.path();
}

bool IsPrivateFolder(const QString& AFolder)
{
    const QFileInfo folder(AFolder);
    if (!folder.isDir() || folder.isSymLink())
        return false;
#ifdef Q_OS_UNIX
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // On Unix the folder must belong to the current user and give group and others no access at
    // all.
    return folder.ownerId() == ::getuid() && !(folder.permissions() & others);
#else
    // Elsewhere the temporary folder is the user's own.
    return true;
#endif
}
