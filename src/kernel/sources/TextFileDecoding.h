#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

class QLocale;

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

// Decodes fields of a file's bytes one by one: plain ASCII is widened at once, anything else
// goes through the code page's decoder. Every field is decoded on its own, its end finishing
// a character cut off there (as U+FFFD); since fields end at ASCII bytes, which are never part
// of another character, that gives the texts the whole line would give.
class TFieldDecoder {
public:
    // ACodePage: "UTF-8" or an 8-bit code page.
    explicit TFieldDecoder(const QByteArray& ACodePage);

    // The most characters the text of ABytes can have.
    qsizetype MaxLength(QByteArrayView ABytes) { return FDecoder.requiredSpace(ABytes.size()); }
    // Writes the text of ABytes to ADestination (room for MaxLength characters); answers
    // its length.
    qsizetype Decode(QByteArrayView ABytes, char16_t* ADestination);
    QString Decode(QByteArrayView ABytes);

private:
    QStringDecoder FDecoder;
};

// Whether every byte is below 0x80.
bool IsAscii(QByteArrayView ABytes);

// The position just after the first line end (CR LF, LF or CR) at or after AFrom (the size
// when none). It works on bytes of UTF-8 or an 8-bit code page, where CR and LF bytes are
// never part of another character.
qsizetype LineEndAfter(QByteArrayView ABytes, qsizetype AFrom);
