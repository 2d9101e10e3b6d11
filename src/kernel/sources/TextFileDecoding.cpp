#include "TextFileDecoding.h"

#include <QString>

#include <QLocale>
#include <QStringDecoder>


namespace {

// Bytes decoded at a time: small enough to keep the decoded text out of the peak memory.
constexpr qsizetype ChunkBytes = 4 << 20;

// The end of the chunk that starts at AFrom: just after a line end, so that no line and no
// multi-byte character is cut.
qsizetype ChunkEnd(QByteArrayView ABytes, qsizetype AFrom)
{
    const qsizetype size = ABytes.size();
    if (size - AFrom <= ChunkBytes)
        return size;
    qsizetype end = AFrom + ChunkBytes;
    while (end > AFrom && ABytes[end - 1] != '\n' && ABytes[end - 1] != '\r')
        --end;
    if (end == AFrom) {  // one very long line: run on to its end
        end = AFrom + ChunkBytes;
        while (end < size && ABytes[end - 1] != '\n' && ABytes[end - 1] != '\r')
            ++end;
    }
    if (end < size && ABytes[end - 1] == '\r' && ABytes[end] == '\n')
        ++end;
    return end;
}

}  // namespace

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
    if (p == size)
        return size;
    if (ABytes[p] == '\r' && p + 1 < size && ABytes[p + 1] == '\n')
        ++p;
    return p + 1;
}

void SplitLines(QStringView AText, const TLineSink& ASink)
{
    const qsizetype size = AText.size();
    const bool hasCr = AText.contains(u'\r');
    qsizetype start = 0;
    while (start < size) {
        qsizetype lf = AText.indexOf(u'\n', start);
        if (lf < 0)
            lf = size;
        qsizetype cr = hasCr ? AText.sliced(start, lf - start).indexOf(u'\r') : -1;
        if (cr >= 0) {
            cr += start;
            ASink(AText.sliced(start, cr - start));
            start = cr + 1 == lf ? lf + 1 : cr + 1;
        } else {
            ASink(AText.sliced(start, lf - start));
            start = lf + 1;
        }
    }
}

bool DecodeLines(QByteArrayView ABytes, QStringDecoder& ADecoder, bool AStopOnError, const TLineSink& ASink)
{
    QString buffer;
    for (qsizetype from = 0; from < ABytes.size();) {
        const qsizetype to = ChunkEnd(ABytes, from);
        const QByteArrayView chunk = ABytes.sliced(from, to - from);
        buffer.resize(ADecoder.requiredSpace(chunk.size()));
        QChar* end = ADecoder.appendToBuffer(buffer.data(), chunk);
        if (AStopOnError && ADecoder.hasError())
            return false;
        SplitLines(QStringView(buffer.constData(), end), ASink);
        from = to;
    }
    return true;
}
