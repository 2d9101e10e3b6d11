#include "DelimitedText.h"

#include "StringTable.h"
#include "TextFileDecoding.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <optional>

QChar DetectDelimiter(QStringView ALine)
{
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u' ')}) {
        if (ALine.contains(candidate))
            return candidate;
    }
    return u';';
}

const std::vector<QStringView>& TDelimitedLineSplitter::Split(QStringView ALine)
{
    FFields.clear();
    FUnquoted.resize(0);
    const QChar* const begin = ALine.data();
    const QChar* const end = begin + ALine.size();
    const QChar* p = begin;
    while (p != end) {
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
            if (p == end)
                FFields.emplace_back();
        }
    }
    return FFields;
}

void ReadDelimitedTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote,
                           const QByteArray& ALegacyCodePage, TStringTable& ATable)
{
    QByteArray bytes;
    {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw TextFileError(QStringLiteral("The file \"%1\" cannot be opened: %2")
                                    .arg(AFileName, file.errorString())
                                    .toStdString());
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw TextFileError(QStringLiteral("The file \"%1\" cannot be read: %2")
                                    .arg(AFileName, file.errorString())
                                    .toStdString());
    }
    const TTextFileDecoding decoding(bytes, ALegacyCodePage);
    const qsizetype lineCount = decoding.CountLines();

    std::optional<TDelimitedLineSplitter> splitter;
    int width = 0;
    bool firstLine = true;
    bool hasHeader = false;
    const auto begin = [&] {
        ATable.Clear();
        splitter.reset();
        firstLine = true;
        hasHeader = false;
    };
    const auto store = [&](QStringView ALine) {
        if (firstLine) {
            firstLine = false;
            splitter.emplace(ADelimiter == u';' ? DetectDelimiter(ALine) : ADelimiter, AQuote);
            width = int(splitter->Split(ALine).size());
        }
        const std::vector<QStringView>& fields = splitter->Split(ALine);
        if (fields.empty() || fields.front().isEmpty())
            return;
        const int count = std::min(width, int(fields.size()));
        if (!hasHeader) {
            QStringList header;
            header.reserve(width);
            for (int k = 0; k < count; ++k)
                header << fields[k].toString();
            while (header.size() < width)
                header << QString();
            ATable.Reset(header, width, int(std::min<qsizetype>(lineCount, INT_MAX)));
            hasHeader = true;
            return;
        }
        const int row = ATable.AppendRow();
        for (int k = 0; k < count; ++k)
            ATable.SetCellId(row, k, ATable.Intern(fields[k]));
    };
    decoding.ForEachLine(begin, store);
}
