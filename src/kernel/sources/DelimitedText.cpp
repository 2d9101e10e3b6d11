#include "DelimitedText.h"

#include "FileNameText.h"
#include "LoadRefusal.h"
#include "ParallelRun.h"
#include "StringTable.h"
#include "TextBytes.h"
#include "TextFileDecoding.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

void RaiseTextFileError(const QString& AFileName, bool AOpening, const QString& AReason)
{
    const QString first = AOpening ? QStringLiteral("The file %1 cannot be opened.") : QStringLiteral("The file %1 cannot be read.");
    throw TextFileError((first.arg(FileNameForMessage(AFileName)) + QStringLiteral("\nDetails: ") + AReason).toStdString());
}

QChar DetectDelimiter(QStringView ALine)
{
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u' ')}) {
        if (ALine.contains(candidate))
            return candidate;
    }
    return u';';
}

const std::vector<QStringView>& TDelimitedLineSplitter::Split(QStringView ALine, std::size_t AMaxFields)
{
    FFields.clear();
    FUnquoted.resize(0);
    const QChar* const begin = ALine.data();
    const QChar* const end = begin + ALine.size();
    const QChar* p = begin;
    while (p != end && FFields.size() < AMaxFields) {
        if (*p == FQuote) {
            const QChar* const start = ++p;
            while (p != end && *p != FQuote)
                ++p;
            if (p == end || p + 1 == end || p[1] != FQuote) {
                FFields.emplace_back(start, p);
                if (p != end)
                    ++p;  // the closing quote
            } else {
                // Doubled quotes: the field is copied without them. Reserved once per line, so
                // that the views already handed out stay valid.
                if (FUnquoted.isEmpty())
                    FUnquoted.reserve(ALine.size());
                const qsizetype from = FUnquoted.size();
                FUnquoted.append(start, p - start);
                while (p != end) {
                    if (*p == FQuote) {
                        if (p + 1 != end && p[1] == FQuote) {
                            FUnquoted.append(FQuote);
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    FUnquoted.append(*p++);
                }
                FFields.push_back(QStringView(FUnquoted).sliced(from));
            }
        } else {
            // Fields are short: a plain scan beats a library search here.
            const QChar* const start = p;
            while (p != end && *p != FDelimiter)
                ++p;
            FFields.emplace_back(start, p);
        }
        if (p != end && *p == FDelimiter) {
            ++p;
            if (p == end && FFields.size() < AMaxFields)
                FFields.emplace_back();
        }
    }
    return FFields;
}

namespace {

// Large files are read in parts of at least this size, one thread each.
constexpr qsizetype PartBytes = 1 << 20;
constexpr unsigned MaxParts = 8;

// Every run of bytes decoded ends at a line end, so no character continues into the next:
// decoded each on its own, a character cut off at the very end of the file is invalid
// instead of waiting for bytes that never come.
constexpr QStringDecoder::Flags DecoderFlags = QStringDecoder::Flag::Stateless;

QStringDecoder MakeDecoder(const QByteArray& ACodePage)
{
    if (ACodePage == "UTF-8")
        return QStringDecoder(QStringDecoder::Utf8, DecoderFlags);
    QStringDecoder decoder(ACodePage.constData(), DecoderFlags);
    if (!decoder.isValid())  // a Qt without ICU: ISO 8859-1 is the nearest built-in code page
        decoder = QStringDecoder(QStringDecoder::Latin1, DecoderFlags);
    return decoder;
}

// The rows of one part of a file: the cells each row has, up to the layout's width (shorter
// rows are filled with empty cells only in the table), whose texts stand in a pool of the
// part's own.
struct TPartRows {
    int Rows = 0;
    std::vector<TTextPool::TTextId> Cells;
    std::vector<std::uint16_t> CellCounts;  // of each row
    bool InvalidBytes = false;
    std::exception_ptr Error;
};
static_assert(MaxTextColumns <= UINT16_MAX);

// A count as the messages write it: "16,384".
QString Grouped(qulonglong ACount)
{
    return QLocale(QLocale::English).toString(ACount);
}

struct TLayout {
    QChar Delimiter;
    QChar Quote;
    int Width = 0;
};

void ReadPart(const TTextBytes& ABytes, qsizetype AFrom, qsizetype ATo, const QByteArray& ACodePage,
              bool AStopOnError, const TLayout& ALayout, TTextPool& APool, TPartRows& APart)
{
    try {
        QStringDecoder decoder = MakeDecoder(ACodePage);
        TDelimitedLineSplitter splitter(ALayout.Delimiter, ALayout.Quote);
        const TLineSink store = [&](QStringView ALine) {
            // The first field decides whether the line is stored, also under a header of none.
            const std::vector<QStringView>& fields = splitter.Split(ALine, std::size_t(std::max(ALayout.Width, 1)));
            if (fields.empty() || fields.front().isEmpty())
                return;
            ++APart.Rows;
            const int count = std::min(ALayout.Width, int(fields.size()));
            for (int k = 0; k < count; ++k)
                APart.Cells.push_back(APool.Intern(fields[std::size_t(k)]));
            APart.CellCounts.push_back(std::uint16_t(count));
        };
        ABytes.ForEachPiece(AFrom, ATo, [&](qsizetype, QByteArrayView APiece) {
            APart.InvalidBytes = !DecodeLines(APiece, decoder, AStopOnError, store);
            return !APart.InvalidBytes;
        });
    } catch (...) {
        APart.Error = std::current_exception();
    }
}

// Reads decoded bytes into ATable; answers false when AStopOnError and a byte sequence is
// invalid in ACodePage.
bool ReadLines(const TTextBytes& ABytes, const QByteArray& ACodePage, bool AStopOnError, QChar ADelimiter,
               QChar AQuote, TStringTable& ATable)
{
    ATable.Clear();
    // Line 0 sets the delimiter and the width; the first line not skipped is the header.
    QStringDecoder decoder = MakeDecoder(ACodePage);
    std::optional<TDelimitedLineSplitter> splitter;
    TLayout layout{ADelimiter, AQuote, 0};
    QStringList header;
    bool hasHeader = false;
    bool invalid = false;
    qsizetype bodyStart = 0;
    ABytes.ForEachPiece(0, ABytes.Size(), [&](qsizetype AOffset, QByteArrayView APiece) {
        for (qsizetype from = 0; from < APiece.size() && !hasHeader;) {
            const qsizetype next = std::min(LineEndAfter(APiece, from), APiece.size());
            QString line = decoder.decode(APiece.sliced(from, next - from));
            if (AStopOnError && decoder.hasError()) {
                invalid = true;
                return false;
            }
            while (line.endsWith(u'\n') || line.endsWith(u'\r'))
                line.chop(1);
            from = next;
            bodyStart = AOffset + next;
            if (!splitter) {
                layout.Delimiter = ADelimiter == u';' ? DetectDelimiter(line) : ADelimiter;
                splitter.emplace(layout.Delimiter, AQuote);
                layout.Width = int(splitter->Split(line, MaxTextColumns + 1).size());
                if (layout.Width > MaxTextColumns)
                    throw TLoadRefusal(QStringLiteral("The file has more than %1 columns, the most the program reads "
                                                      "(the width of a spreadsheet).")
                                           .arg(Grouped(MaxTextColumns)));
            }
            const std::vector<QStringView>& fields = splitter->Split(line, std::size_t(std::max(layout.Width, 1)));
            if (fields.empty() || fields.front().isEmpty())
                continue;
            for (int k = 0; k < layout.Width; ++k)
                header << (k < int(fields.size()) ? fields[k].toString() : QString());
            hasHeader = true;
        }
        return !hasHeader;
    });
    if (invalid)
        return false;
    if (!hasHeader)
        return true;

    const qsizetype bodySize = ABytes.Size() - bodyStart;
    const std::size_t partCount = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), std::size_t(bodySize / PartBytes)), 1, MaxParts);
    std::vector<qsizetype> bounds{bodyStart};
    for (std::size_t i = 1; i < partCount; ++i)
        bounds.push_back(std::max(bounds.back(), ABytes.LineEndAfter(bodyStart + qsizetype(bodySize * i / partCount))));
    bounds.push_back(ABytes.Size());
    std::vector<TPartRows> parts(partCount);
    std::vector<TTextPool> pools(partCount);
    ParallelFor(partCount, [&](std::size_t i) {
        ReadPart(ABytes, bounds[i], bounds[i + 1], ACodePage, AStopOnError, layout, pools[i], parts[i]);
    });
    std::size_t rows = 0;
    for (const TPartRows& part : parts) {
        if (part.Error)
            std::rethrow_exception(part.Error);
        if (part.InvalidBytes)
            return false;
        rows += std::size_t(part.Rows);
    }
    if (rows * std::size_t(std::max(layout.Width, 1)) > MaxTextCells)
        throw TLoadRefusal(QStringLiteral("The file has %1 rows of %2 columns, more cells than the program reads (%3).")
                               .arg(Grouped(qulonglong(rows)), Grouped(qulonglong(layout.Width)),
                                    Grouped(qulonglong(MaxTextCells))));

    // The parts' texts join in file order, so ids follow first appearance as if one thread had
    // read the file; the cells are then copied part by part, each part's freed once copied.
    std::vector<std::size_t> firstIds(partCount, 0);
    std::vector<int> firstRows(partCount, 1);
    for (std::size_t i = 0; i + 1 < partCount; ++i) {
        firstIds[i + 1] = firstIds[i] + std::size_t(pools[i].Size());
        firstRows[i + 1] = firstRows[i] + parts[i].Rows;
    }
    ATable.Reset(header, layout.Width);
    ATable.SetRowCount(int(1 + rows));
    std::vector<TStringTable::TTextId> ids;
    ATable.AdoptPool(TTextPool::Join(pools, ids));
    ParallelFor(partCount, [&](std::size_t i) {
        std::vector<TTextPool::TTextId>& cells = parts[i].Cells;
        const TStringTable::TTextId* const map = ids.data() + firstIds[i];
        const TStringTable::TTextId* cell = cells.data();
        for (int row = 0; row < parts[i].Rows; ++row) {
            // The cells a shorter row lacks stay empty, as the table made them.
            const int count = parts[i].CellCounts[std::size_t(row)];
            for (int k = 0; k < count; ++k)
                ATable.SetCellId(firstRows[i] + row, k, map[*cell++]);
        }
        std::vector<TTextPool::TTextId>().swap(cells);
        std::vector<std::uint16_t>().swap(parts[i].CellCounts);
    });
    return true;
}

}  // namespace

void ReadDelimitedTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote,
                           const QByteArray& ALegacyCodePage, TStringTable& ATable)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseTextFileError(AFileName, true, file.errorString());
    qsizetype markLength = 0;
    const TTextEncoding encoding = DetectEncoding(file.read(3), markLength);
    switch (encoding) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        // Brought to UTF-8 first, so that one byte-level reader serves every encoding.
        file.seek(markLength);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            RaiseTextFileError(AFileName, false, file.errorString());
        QStringDecoder utf16(encoding == TTextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             DecoderFlags);
        ReadLines(TTextBytes(QString(utf16.decode(bytes)).toUtf8()), "UTF-8", false, ADelimiter, AQuote, ATable);
        return;
    }
    case TTextEncoding::Utf8:
        ReadLines(TTextBytes(AFileName, markLength), "UTF-8", false, ADelimiter, AQuote, ATable);
        return;
    case TTextEncoding::Unmarked: {
        const TTextBytes bytes(AFileName, 0);
        if (ReadLines(bytes, "UTF-8", true, ADelimiter, AQuote, ATable))
            return;
        // Not all UTF-8: the kind of most of its non-ASCII bytes decides.
        TUtf8Census census;
        bytes.ForEachPiece(0, bytes.Size(), [&census](qsizetype, QByteArrayView APiece) {
            census.Count(APiece);
            return true;
        });
        ReadLines(bytes, census.Utf8Dominates() ? QByteArray("UTF-8") : ALegacyCodePage, false, ADelimiter,
                  AQuote, ATable);
        return;
    }
    }
}
