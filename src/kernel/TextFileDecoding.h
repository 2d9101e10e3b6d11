#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

class QLocale;
class QStringDecoder;

// The legacy 8-bit code page of a locale, as Windows assigns them (windows-1251 for Russian,
// windows-1250 for Polish …); windows-1252 where the locale names none.
QByteArray LegacyCodePage(const QLocale& ALocale);

// Decodes the bytes of a text file and hands its lines to a callback, line ends CR LF, LF or
// CR. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes are read
// as UTF-8 when they are valid UTF-8, else in ALegacyCodePage.
class TTextFileDecoding {
public:
    using TLineSink = std::function<void(QStringView ALine)>;

    TTextFileDecoding(const QByteArray& ABytes, const QByteArray& ALegacyCodePage);

    // An upper bound of the number of lines, counted on the bytes.
    qsizetype CountLines() const;
    // Calls ABegin (which must reset whatever the sink has stored) and then ASink for each
    // line in order; may start over once when bytes without a mark prove not to be UTF-8.
    void ForEachLine(const std::function<void()>& ABegin, const TLineSink& ASink) const;

private:
    enum class TEncoding { Utf8, Utf16LE, Utf16BE, Unmarked };
    // Decodes chunk by chunk; with AStopOnError answers false at the first invalid byte.
    static bool DecodeBytes(QByteArrayView ABytes, QStringDecoder& ADecoder, bool AStopOnError,
                            const TLineSink& ASink);

    const QByteArray& FBytes;
    QByteArray FLegacyCodePage;
    TEncoding FEncoding = TEncoding::Unmarked;
    qsizetype FStart = 0;
};

// Hands each line of a decoded text to ASink; a last line without a line end counts too,
// a line end at the very end adds no empty line.
void SplitLines(QStringView AText, const TTextFileDecoding::TLineSink& ASink);
