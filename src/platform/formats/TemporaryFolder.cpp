#include "TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>

QString TemporaryFolder()
{
    const QString chosen = QDir::tempPath();
    const QFileInfo folder(chosen);
    if (!chosen.isEmpty() && folder.isDir() && folder.isWritable())
        return chosen;
#ifdef Q_OS_UNIX
    return QStringLiteral("/tmp");
#else
    return chosen;
#endif
}
