#include "OoxmlText.h"

namespace {

int HexDigit(QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character of an escape starting at APosition, or -1 when none starts there.
int EscapeAt(const QString& AText, qsizetype APosition)
{
    if (APosition + 7 > AText.size() || AText[APosition] != u'_' || AText[APosition + 1] != u'x'
        || AText[APosition + 6] != u'_')
        return -1;
    int value = 0;
    for (qsizetype i = APosition + 2; i < APosition + 6; ++i) {
        const int digit = HexDigit(AText[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

QString DecodeEscapes(QString AText)
{
    if (!AText.contains(QStringLiteral("_x")))
        return AText;
    QString result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size();) {
        const int escaped = EscapeAt(AText, i);
        if (escaped >= 0) {
            result.append(QChar(char16_t(escaped)));
            i += 7;
        } else {
            result.append(AText[i++]);
        }
    }
    return result;
}
