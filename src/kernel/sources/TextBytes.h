#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// The bytes of a text after its byte-order mark: read from the file piece by piece, so that
// a large file never stands in memory whole, or held in memory (a text converted first).
// Each reader opens the file for itself, so that parts can be read on several threads.
class TTextBytes {
public:
    // Takes the bytes from AStart to the end of the file; throws TextFileError.
    TTextBytes(const QString& AFileName, qsizetype AStart);
    explicit TTextBytes(QByteArray ABytes);

    qsizetype Size() const { return FSize; }
    // Hands the bytes of [AFrom, ATo) to ASink in pieces that end at line ends (or at ATo),
    // with the offset of each piece; stops when ASink answers false. AFrom must start a line.
    void ForEachPiece(qsizetype AFrom, qsizetype ATo,
                      const std::function<bool(qsizetype AOffset, QByteArrayView APiece)>& ASink) const;
    // The position just after the first line end at or after AFrom (the size when none).
    qsizetype LineEndAfter(qsizetype AFrom) const;

private:
    [[noreturn]] void FailReading(const QString& AReason) const;

    QString FFileName;
    qsizetype FStart = 0;
    QByteArray FMemory;
    qsizetype FSize = 0;
};
