/*
 * Reads a delimited text file into a string table, with the byte order mark choosing the path.
 * UTF-16 is decoded whole and turned into UTF-8, marked UTF-8 is read as it stands, and unmarked
 * bytes are first read as strict UTF-8; if that fails, they are read again as UTF-8 or in the
 * legacy code page, as a census of their non-ASCII bytes decides. ReadLines finds the header on
 * one thread, which also fixes the delimiter and the width, then cuts the rest at line ends into
 * parts that ReadPart reads in parallel, each into a pool of its own, and JoinPartRows joins them
 * in order. A part's trouble is kept in its TPartTrouble and acted on only after every part has
 * finished, first part first.
 */
#include "DelimitedText.h"

#include "Conversions.h"
#include "LineSplitter.h"
#include "LoadRefusal.h"
#include "ParallelRun.h"
#include "PartRows.h"
#include "PartTexts.h"
#include "StringTable.h"
#include "TextBytes.h"
#include "TextFileDecoding.h"
#include "pvConstants.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

// AOpening tells the error whether the file failed to open or failed while being read; the
// function always throws.
void RaiseTextFileError(const QString& AFileName, bool AOpening, const QString& AReason)
{
    throw TextFileError(AOpening, AFileName, AReason);
}

// Answers false when the file cannot be opened, leaving that error to whatever reads it next. For
// an encoding other than UTF-16, any zero byte after the mark means binary; UTF-16 is decoded
// first, because its ASCII text is full of zero bytes.
bool StartsWithBinaryData(const QString& AFileName)
{
    // Enough to meet the zeros that binary formats hold in every block.
    constexpr qint64 SampleBytes = 64 << 10;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(SampleBytes);
    qsizetype markLength = 0;
    const TTextEncoding encoding = DetectEncoding(start, markLength);
    const QByteArrayView bytes = QByteArrayView(start).sliced(markLength);
    if (encoding != TTextEncoding::Utf16LE && encoding != TTextEncoding::Utf16BE)
        return bytes.contains('\0');
    const bool littleEndian = encoding == TTextEncoding::Utf16LE;
    // The sample may end inside a character: only whole ones are judged.
    qsizetype size = bytes.size() & ~qsizetype(1);
    if (size >= 2) {
        const auto* last = reinterpret_cast<const uchar*>(bytes.data()) + size - 2;
        const auto unit = char16_t(littleEndian ? last[0] | last[1] << 8 : last[0] << 8 | last[1]);
        // A high surrogate at the very end has its partner beyond the sample, so it is dropped
        // rather than counted as invalid UTF-16.
        if (QChar::isHighSurrogate(unit))
            size -= 2;
    }
    QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
    const QString text = utf16.decode(bytes.first(size));
    return text.contains(QChar(0)) || !text.isValidUtf16();
}

// The order of the candidates is a priority, not a count: "a;b,c" gives ";", and a single tab
// anywhere wins over any number of semicolons.
QChar DetectDelimiter(QStringView ALine)
{
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u' ')}) {
        if (ALine.contains(candidate))
            return candidate;
    }
    return u';';
}

namespace {

// Large files are read in parts of at least this size, one thread each.
constexpr qsizetype PartBytes = 1 << 20;
// Caps the threads of one file whatever ParallelThreadCount answers.
constexpr unsigned MaxParts = 8;

// What one part of a file met besides its rows, so that the first part's trouble is told.
struct TPartTrouble {
    // Set when strict UTF-8 reading met invalid bytes; this part stops there, and the caller then
    // answers false.
    bool InvalidBytes = false;
    // Any exception of the part's thread, so that it is rethrown on the calling thread in the
    // parts' order.
    std::exception_ptr Error;
};
// Each row's cell count is stored as std::uint16_t, and a row never holds more than the width,
// which ReadLines keeps at or below MaxTextColumns.
static_assert(MaxTextColumns <= UINT16_MAX);

struct TLayout {
    char Delimiter;
    char Quote;
    int Width = 0;
};

// Stores each line of [AFrom, ATo) whose first field is not empty, as at most Width cell ids plus
// its cell count. Because CellCounts gets an entry for every stored row, JoinPartRows pads the
// short rows of a text file with empty cells.
void ReadPart(const TTextBytes& ABytes, qsizetype AFrom, qsizetype ATo, const QByteArray& ACodePage,
              bool AStopOnError, const TLayout& ALayout, TTextPool& APool, TPartRows& APart, TPartTrouble& ATrouble)
{
    try {
        TPartTexts texts(APool, ACodePage);
        TDelimitedLineSplitter splitter(ALayout.Delimiter, ALayout.Quote);
        std::vector<TTextPool::TTextId> ids;
        // The first field decides whether the line is stored, also under a header of none.
        const auto maxFields = std::size_t(std::max(ALayout.Width, 1));
        const auto store = [&](QByteArrayView ALine) {
            const std::vector<QByteArrayView>& fields = splitter.Split(ALine, maxFields);
            if (fields.empty() || fields.front().isEmpty())
                return;
            ++APart.Rows;
            // Fields past the width are never split, and a row with fewer fields stores only those
            // it has.
            const auto count = std::size_t(std::min(ALayout.Width, int(fields.size())));
            ids.resize(count);
            texts.InternAll(fields.data(), count, ids.data());
            for (const TTextPool::TTextId id : ids)
                APart.Cells.Append(id);
            APart.CellCounts.push_back(std::uint16_t(count));
        };
        // Returning false ends this part's reading at the first invalid piece.
        ABytes.ForEachPiece(AFrom, ATo, [&](qsizetype, QByteArrayView APiece) {
            // Fields are decoded one by one, and a skipped line or the end of a long one not at
            // all: whether every byte of the file is UTF-8 is checked on the bytes themselves.
            if (AStopOnError && !APiece.isValidUtf8()) {
                ATrouble.InvalidBytes = true;
                return false;
            }
            ForEachLine(APiece, store);
            return true;
        });
    } catch (...) {
        // The part keeps what it has stored so far; the caller raises the error before using any
        // part.
        ATrouble.Error = std::current_exception();
    }
}

// Reads the bytes into ATable; answers false when AStopOnError and a byte sequence is
// invalid UTF-8. AFormat writes the counts of a refusal.
bool ReadLines(const TTextBytes& ABytes, const QByteArray& ACodePage, bool AStopOnError, char ADelimiter,
               char AQuote, const FormatSettings& AFormat, TStringTable& ATable)
{
    // Emptied first, so a refusal or an answer of false leaves an empty table behind.
    ATable.Clear();
    // Line 0 sets the delimiter and the width; the first line not skipped is the header.
    TFieldDecoder decoder(ACodePage);
    std::optional<TDelimitedLineSplitter> splitter;
    TLayout layout{ADelimiter, AQuote, 0};
    QStringList header;
    bool hasHeader = false;
    bool invalid = false;
    // The file offset just after the header line; the parallel parts start there.
    qsizetype bodyStart = 0;
    // Returning !hasHeader ends the reading as soon as the header is found, so the body is never
    // walked on this thread.
    ABytes.ForEachPiece(0, ABytes.Size(), [&](qsizetype AOffset, QByteArrayView APiece) {
        for (qsizetype from = 0; from < APiece.size() && !hasHeader;) {
            const qsizetype next = std::min(LineEndAfter(APiece, from), APiece.size());
            QByteArrayView line = APiece.sliced(from, next - from);
            // In strict mode an invalid header line ends the whole read, just as invalid bytes in
            // a part do.
            if (AStopOnError && !line.isValidUtf8()) {
                invalid = true;
                return false;
            }
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            from = next;
            bodyStart = AOffset + next;
            if (!splitter) {
                // The delimiter is detected on the decoded line and turned back into a byte; every
                // candidate is ASCII, so it is the same byte in the file.
                layout.Delimiter = ADelimiter == ';' ? char(DetectDelimiter(decoder.Decode(line)).unicode()) : ADelimiter;
                splitter.emplace(layout.Delimiter, AQuote);
                // Splitting one field past the limit shows an over-wide line without splitting all
                // of it: 16,385 fields give a width of 16,385 and the refusal.
                layout.Width = int(splitter->Split(line, MaxTextColumns + 1).size());
                if (layout.Width > MaxTextColumns)
                    throw TLoadRefusal(STooManyColumns.arg(CountToStr(MaxTextColumns, AFormat)));
            }
            const std::vector<QByteArrayView>& fields = splitter->Split(line, std::size_t(std::max(layout.Width, 1)));
            if (fields.empty() || fields.front().isEmpty())
                continue;
            // The header is padded with empty names up to the width.
            for (int k = 0; k < layout.Width; ++k)
                header << (k < int(fields.size()) ? decoder.Decode(fields[std::size_t(k)]) : QString());
            hasHeader = true;
        }
        return !hasHeader;
    });
    if (invalid)
        return false;
    // A file with no stored line succeeds with an empty table.
    if (!hasHeader)
        return true;

    const qsizetype bodySize = ABytes.Size() - bodyStart;
    // One part per full PartBytes of body, at most one per thread, clamped to 1 to 8; for example,
    // a 5 MB body with 16 threads gives 5 parts, and a 0.5 MB body gives 1.
    const std::size_t partCount = std::clamp<std::size_t>(
        std::min<std::size_t>(ParallelThreadCount(), std::size_t(bodySize / PartBytes)), 1, MaxParts);
    std::vector<qsizetype> bounds{bodyStart};
    for (std::size_t i = 1; i < partCount; ++i)
        bounds.push_back(std::max(bounds.back(), ABytes.LineEndAfter(bodyStart + qsizetype(bodySize * i / partCount))));
    bounds.push_back(ABytes.Size());
    std::vector<TPartRows> parts(partCount);
    std::vector<TPartTrouble> troubles(partCount);
    std::vector<TTextPool> pools(partCount);
    ParallelFor(partCount, [&](std::size_t i) {
        ReadPart(ABytes, bounds[i], bounds[i + 1], ACodePage, AStopOnError, layout, pools[i], parts[i], troubles[i]);
    });
    std::size_t rows = 0;
    // Checked in part order, so the first trouble in the file decides, as one thread reading front
    // to back would find it.
    for (std::size_t i = 0; i < partCount; ++i) {
        if (troubles[i].Error)
            std::rethrow_exception(troubles[i].Error);
        if (troubles[i].InvalidBytes)
            return false;
        rows += std::size_t(parts[i].Rows);
    }
    // Every row is counted at the full width, as the table stores that many cells per row;
    // 20,000,000 rows of 14 columns make 280,000,000 cells, which is over 268,435,456, and are
    // refused.
    if (rows * std::size_t(std::max(layout.Width, 1)) > MaxTextCells)
        throw TLoadRefusal(STooManyCells.arg(CountToStr((long long)rows, AFormat), CountToStr(layout.Width, AFormat),
                                             CountToStr((long long)MaxTextCells, AFormat)));

    JoinPartRows(header, layout.Width, parts, pools, ATable);
    return true;
}

}  // namespace

void ReadDelimitedTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote,
                           const QByteArray& ALegacyCodePage, const FormatSettings& AFormat, TStringTable& ATable)
{
    // The splitter works on single bytes, so both characters must be one byte; CR or LF would end
    // a line before it could be split.
    const auto isAscii = [](QChar AChar) { return AChar.unicode() < 0x80 && AChar != u'\r' && AChar != u'\n'; };
    if (!isAscii(ADelimiter) || !isAscii(AQuote))
        throw std::invalid_argument("the delimiter and the quote of a text file must be ASCII characters, not line ends");
    const char delimiter = char(ADelimiter.unicode());
    const char quote = char(AQuote.unicode());
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseTextFileError(AFileName, true, file.errorString());
    qsizetype markLength = 0;
    // Three bytes hold the longest mark, the UTF-8 one; markLength tells how many of them belong
    // to it.
    const TTextEncoding encoding = DetectEncoding(file.read(3), markLength);
    switch (encoding) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        // Brought to UTF-8 first, so that one byte-level reader serves every encoding.
        file.seek(markLength);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            RaiseTextFileError(AFileName, false, file.errorString());
        // The mark was skipped: a U+FEFF after it is text.
        QStringDecoder utf16(encoding == TTextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // Strict mode is off because this UTF-8 came from the decoder, not from the file.
        ReadLines(TTextBytes(QString(utf16.decode(bytes)).toUtf8()), "UTF-8", false, delimiter, quote, AFormat, ATable);
        return;
    }
    case TTextEncoding::Utf8:
        // A marked file is read as UTF-8 with no strict check and no fallback to the legacy code
        // page.
        ReadLines(TTextBytes(AFileName, markLength), "UTF-8", false, delimiter, quote, AFormat, ATable);
        return;
    case TTextEncoding::Unmarked: {
        const TTextBytes bytes(AFileName, 0);
        // The strict pass answers true when every byte was valid UTF-8; it may also succeed with
        // an empty table.
        if (ReadLines(bytes, "UTF-8", true, delimiter, quote, AFormat, ATable))
            return;
        // Not all UTF-8: the kind of most of its non-ASCII bytes decides.
        TUtf8Census census;
        // The census covers the whole file, not just the part read before the invalid bytes.
        bytes.ForEachPiece(0, bytes.Size(), [&census](qsizetype, QByteArrayView APiece) {
            census.Count(APiece);
            return true;
        });
        // The second pass is not strict, so it always produces a table.
        ReadLines(bytes, census.Utf8Dominates() ? QByteArray("UTF-8") : ALegacyCodePage, false, delimiter, quote,
                  AFormat, ATable);
        return;
    }
    }
}
