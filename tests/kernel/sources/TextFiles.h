#pragma once

#include "StringTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// Small real files written by a test into a folder of its own.
class TextFiles {
public:
    QString Write(const QString& AName, const QByteArray& ABytes)
    {
        const QString path = FDir.filePath(AName);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(ABytes);
        return path;
    }
    QString Path(const QString& AName) const { return FDir.filePath(AName); }

private:
    QTemporaryDir FDir;
};

// The table as rows of texts, the header row first.
inline std::vector<QStringList> TableRows(const TStringTable& ATable)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < ATable.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < ATable.CellCount(r); ++c)
            row << ATable.Cell(r, c).toString();
        rows.push_back(row);
    }
    return rows;
}
