#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>

class QLocale;
class QStringDecoder;

// The legacy 8-bit code page of a locale, as Windows assigns them (windows-1251 for Russian,
// windows-1250 for Polish …); windows-1252 where the locale names none.
QByteArray LegacyCodePage(const QLocale& ALocale);

// What a byte-order mark at the start of a text file says.
enum class TTextEncoding { Unmarked, Utf8, Utf16LE, Utf16BE };
TTextEncoding DetectEncoding(QByteArrayView ABytes, qsizetype& AMarkLength);

// Counts, in bytes that may be UTF-8, the valid multi-byte sequences and the bytes that
// belong to none. A file without a byte-order mark is read as UTF-8 when the valid sequences
// clearly dominate: one stray byte of a legacy code page must not garble every other text.
class TUtf8Census {
public:
    // ABytes must not end inside a character (pieces that end at line ends do not).
    void Count(QByteArrayView ABytes);
    // At least twice as many valid sequences as invalid bytes.
    bool Utf8Dominates() const { return FValid >= 2 * FInvalid; }

private:
    qint64 FValid = 0;
    qint64 FInvalid = 0;
};

// Line ends are CR LF, LF or CR. These work on bytes of UTF-8 or an 8-bit code page, where
// CR and LF bytes are never part of another character.
using TLineSink = std::function<void(QStringView ALine)>;
// The position just after the first line end at or after AFrom (the size when none).
qsizetype LineEndAfter(QByteArrayView ABytes, qsizetype AFrom);
// Decodes the bytes step by step and hands each line to ASink; with AStopOnError it
// answers false at the first step that holds an invalid byte sequence.
bool DecodeLines(QByteArrayView ABytes, QStringDecoder& ADecoder, bool AStopOnError, const TLineSink& ASink);
// Hands each line of a decoded text to ASink; a last line without a line end counts too,
// a line end at the very end adds no empty line.
void SplitLines(QStringView AText, const TLineSink& ASink);
