#pragma once

#include "StringTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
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
    // AHead, then AUnit ACount times, then ATail, written piece by piece: a file of hundreds of
    // megabytes costs no such buffer.
    QString WriteRepeated(const QString& AName, const QByteArray& AHead, const QByteArray& AUnit, qsizetype ACount,
                          const QByteArray& ATail)
    {
        const QString path = FDir.filePath(AName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return path;
        file.write(AHead);
        const qsizetype unitsPerPiece = std::max<qsizetype>(1, (1 << 20) / AUnit.size());
        const QByteArray piece = AUnit.repeated(unitsPerPiece);
        qsizetype left = ACount;
        for (; left >= unitsPerPiece; left -= unitsPerPiece)
            file.write(piece);
        file.write(AUnit.repeated(left));
        file.write(ATail);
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
