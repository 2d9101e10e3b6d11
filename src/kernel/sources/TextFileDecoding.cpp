/*
 * Supplies the steps that turn a text file's bytes into text. A byte-order mark names a Unicode
 * encoding, TUtf8Census weighs unmarked bytes as UTF-8 against an 8-bit code page, and
 * LegacyCodePage picks that page from a locale. LineEndAfter finds line boundaries in raw bytes.
 * TFieldDecoder then turns each field into UTF-16, widening plain ASCII itself and passing the
 * rest to one QStringDecoder built for its code page.
 */
#include "TextFileDecoding.h"

#include <QLocale>

#include <cstdint>
#include <cstring>

namespace {

// Every field is decoded on its own: a character cut off at its end is invalid at once
// instead of waiting for bytes that never come, and a U+FEFF at its start is text (only the
// byte-order mark at the very start of the file is not, and it is taken away before).
constexpr QStringDecoder::Flags DecoderFlags =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

QStringDecoder MakeDecoder(const QByteArray& ACodePage)
{
    // UTF-8 uses Qt's built-in decoder; any other name is looked up by QStringDecoder and may be
    // unknown to it.
    if (ACodePage == "UTF-8")
        return QStringDecoder(QStringDecoder::Utf8, DecoderFlags);
    QStringDecoder decoder(ACodePage.constData(), DecoderFlags);
    if (!decoder.isValid())  // a Qt without ICU: ISO 8859-1 is the nearest built-in code page
        decoder = QStringDecoder(QStringDecoder::Latin1, DecoderFlags);
    return decoder;
}

}  // namespace

// The language alone decides, except for Serbian: Latin script maps to windows-1250, any other
// script to windows-1251.
QByteArray LegacyCodePage(const QLocale& ALocale)
{
    switch (ALocale.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Mongolian:
        return "windows-1251";
    case QLocale::Serbian:
        return ALocale.script() == QLocale::LatinScript ? "windows-1250" : "windows-1251";
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Romanian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Bosnian:
    case QLocale::Albanian:
        return "windows-1250";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return "windows-1254";
    case QLocale::Hebrew:
        return "windows-1255";
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return "windows-1256";
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return "windows-1257";
    case QLocale::Vietnamese:
        return "windows-1258";
    case QLocale::Thai:
        return "windows-874";
    default:
        return "windows-1252";
    }
}

TTextEncoding DetectEncoding(QByteArrayView ABytes, qsizetype& AMarkLength)
{
    AMarkLength = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF")) {
        AMarkLength = 3;
        return TTextEncoding::Utf8;
    }
    if (ABytes.startsWith("\xFF\xFE")) {
        AMarkLength = 2;
        return TTextEncoding::Utf16LE;
    }
    if (ABytes.startsWith("\xFE\xFF")) {
        AMarkLength = 2;
        return TTextEncoding::Utf16BE;
    }
    return TTextEncoding::Unmarked;
}

void TUtf8Census::Count(QByteArrayView ABytes)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(ABytes.data());
    const qsizetype size = ABytes.size();
    // For example, E0 80 80 counts three invalid bytes: 0x80 is below E0's lower bound 0xA0, and
    // each 0x80 that follows, read as a lead byte, announces no length.
    for (qsizetype p = 0; p < size;) {
        const unsigned char lead = bytes[p];
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The length a lead byte announces and the range of its first continuation byte,
        // which rules out overlong forms, surrogates and code points beyond U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // The bound check means a sequence cut off at the end of ABytes is never read past; its
        // lead byte then counts as invalid.
        bool valid = length > 0 && p + length <= size && bytes[p + 1] >= low && bytes[p + 1] <= high;
        for (int k = 2; valid && k < length; ++k)
            valid = bytes[p + k] >= 0x80 && bytes[p + k] <= 0xBF;
        if (valid) {
            ++FValid;
            p += length;
        } else {
            ++FInvalid;
            ++p;
        }
    }
}

qsizetype LineEndAfter(QByteArrayView ABytes, qsizetype AFrom)
{
    const qsizetype size = ABytes.size();
    qsizetype p = AFrom;
    while (p < size && ABytes[p] != '\n' && ABytes[p] != '\r')
        ++p;
    // Without a CR or LF the end is the size; a CR as the last byte ends its line alone, since no
    // byte follows it here.
    if (p == size)
        return size;
    if (ABytes[p] == '\r' && p + 1 < size && ABytes[p + 1] == '\n')
        ++p;
    return p + 1;
}

bool IsAscii(QByteArrayView ABytes)
{
    const char* p = ABytes.data();
    qsizetype n = ABytes.size();
    std::uint64_t high = 0;
    // ORs eight bytes at a time into one word: any byte's set top bit survives the OR, and the
    // mask tests every byte's top bit at once.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; n > 0; ++p, --n)
        high |= std::uint8_t(*p);
    return (high & 0x8080808080808080ull) == 0;
}

TFieldDecoder::TFieldDecoder(const QByteArray& ACodePage) : FDecoder(MakeDecoder(ACodePage)) {}

qsizetype TFieldDecoder::Decode(QByteArrayView ABytes, char16_t* ADestination)
{
    // Every byte below 0x80 becomes the same UTF-16 unit, so widening gives the text without the
    // decoder's work.
    if (IsAscii(ABytes)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(ABytes.data());
        for (qsizetype i = 0; i < ABytes.size(); ++i)
            ADestination[i] = char16_t(bytes[i]);
        return ABytes.size();
    }
    QChar* const start = reinterpret_cast<QChar*>(ADestination);
    return FDecoder.appendToBuffer(start, ABytes) - start;
}

QString TFieldDecoder::Decode(QByteArrayView ABytes)
{
    // Sized by the decoder's bound, then cut to the length written: four bytes holding two 2-byte
    // UTF-8 characters leave two.
    QString text(MaxLength(ABytes), Qt::Uninitialized);
    text.truncate(Decode(ABytes, reinterpret_cast<char16_t*>(text.data())));
    return text;
}
