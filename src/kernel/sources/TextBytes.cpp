#include "TextBytes.h"

#include "DelimitedText.h"
#include "LoadRefusal.h"
#include "TextFileDecoding.h"
#include "pvConstants.h"

#include <QFile>

#include <cstring>

namespace {

constexpr qsizetype PieceBytes = 256 << 10;
constexpr qsizetype WindowBytes = 64 << 10;
// The longest line read: far beyond any row of a table, yet a file without line ends (binary
// data, or one long stream) is refused before it fills the memory.
constexpr qsizetype MaxLineBytes = 64 << 20;
static_assert(MaxLineBytes % PieceBytes == 0 && ((MaxLineBytes / PieceBytes) & (MaxLineBytes / PieceBytes - 1)) == 0,
              "the read buffer doubles from PieceBytes up to MaxLineBytes");

[[noreturn]] void RefuseLongLine()
{
    throw TLoadRefusal(SLineTooLong.arg(MaxLineBytes >> 20));
}

bool IsLineEnd(char AByte)
{
    return AByte == '\n' || AByte == '\r';
}

// The end of the last whole line in ABytes, when more bytes follow: a CR at the very end may
// be the first half of CR LF and does not count. 0 when there is none.
qsizetype LastLineEnd(const char* ABytes, qsizetype ASize)
{
    qsizetype p = ASize;
    if (p > 0 && ABytes[p - 1] == '\r')
        --p;
    while (p > 0 && !IsLineEnd(ABytes[p - 1]))
        --p;
    return p;
}

}  // namespace

TTextBytes::TTextBytes(const QString& AFileName, qsizetype AStart) : FFileName(AFileName), FStart(AStart)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseTextFileError(AFileName, true, file.errorString());
    FSize = std::max<qsizetype>(0, file.size() - AStart);
}

TTextBytes::TTextBytes(QByteArray ABytes) : FMemory(std::move(ABytes)), FSize(FMemory.size()) {}

void TTextBytes::FailReading(const QString& AReason) const
{
    RaiseTextFileError(FFileName, false, AReason);
}

void TTextBytes::ForEachPiece(qsizetype AFrom, qsizetype ATo,
                              const std::function<bool(qsizetype, QByteArrayView)>& ASink) const
{
    if (FFileName.isEmpty()) {
        const QByteArrayView bytes = QByteArrayView(FMemory).sliced(AFrom, ATo - AFrom);
        for (qsizetype from = 0; from < bytes.size();) {
            qsizetype to = from + PieceBytes;
            to = to >= bytes.size() ? bytes.size() : LineEndAfter(AFrom + to) - AFrom;
            // Only the line that runs past the piece's first PieceBytes can be that long.
            if (to - from > MaxLineBytes
                && to - from - LastLineEnd(bytes.data() + from, std::min(PieceBytes, to - from)) > MaxLineBytes)
                RefuseLongLine();
            if (!ASink(AFrom + from, bytes.sliced(from, std::min(to, bytes.size()) - from)))
                return;
            from = to;
        }
        return;
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        FailReading(file.errorString());
    if (!file.seek(FStart + AFrom))
        FailReading(file.errorString());
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    qsizetype carry = 0;
    qsizetype offset = AFrom;  // of the buffer's first byte
    qsizetype left = ATo - AFrom;
    while (left > 0 || carry > 0) {
        if (carry == buffer.size()) {  // a line longer than the buffer
            if (buffer.size() >= MaxLineBytes)
                RefuseLongLine();
            buffer.resize(buffer.size() * 2);
        }
        const qsizetype want = std::min(buffer.size() - carry, left);
        const qint64 got = want > 0 ? file.read(buffer.data() + carry, want) : 0;
        if (got < 0 || (got == 0 && want > 0))
            FailReading(got < 0 ? file.errorString() : QStringLiteral("it became shorter while it was read"));
        left -= got;
        const qsizetype filled = carry + got;
        const qsizetype cut = left > 0 ? LastLineEnd(buffer.constData(), filled) : filled;
        if (cut > 0 && !ASink(offset, QByteArrayView(buffer.constData(), cut)))
            return;
        // A line longer than the buffer stays where it is while the buffer grows.
        if (cut > 0)
            std::memmove(buffer.data(), buffer.constData() + cut, std::size_t(filled - cut));
        carry = filled - cut;
        offset += cut;
    }
}

qsizetype TTextBytes::LineEndAfter(qsizetype AFrom) const
{
    if (FFileName.isEmpty())
        return ::LineEndAfter(FMemory, AFrom);
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(FStart + AFrom))
        FailReading(file.errorString());
    for (qsizetype pos = AFrom; pos < FSize;) {
        const QByteArray window = file.read(std::min(WindowBytes, FSize - pos));
        if (window.isEmpty())
            FailReading(QStringLiteral("it became shorter while it was read"));
        for (qsizetype i = 0; i < window.size(); ++i) {
            if (window[i] == '\n')
                return pos + i + 1;
            if (window[i] == '\r') {
                char next = 0;
                const bool more = i + 1 < window.size() ? (next = window[i + 1], true) : file.getChar(&next);
                return pos + i + 1 + (more && next == '\n' ? 1 : 0);
            }
        }
        pos += window.size();
    }
    return FSize;
}
