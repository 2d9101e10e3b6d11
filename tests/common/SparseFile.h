#pragma once

#include <QFile>
#include <QString>

// Makes a file of ASize bytes that takes no room on the disk (its bytes read as zeros), as
// large as a test of a size limit needs; answers whether it could.
inline bool MakeSparseFile(const QString& APath, qint64 ASize)
{
    QFile file(APath);
    return file.open(QIODevice::WriteOnly) && file.resize(ASize);
}
