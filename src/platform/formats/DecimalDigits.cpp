#include "DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

DecimalDigits FullDigits(long double AValue)
{
    DecimalDigits result;
    result.negative = std::signbit(AValue);
    char text[48];
    std::snprintf(text, sizeof text, "%.*Le", MaxDecimalDigits - 1, std::fabs(AValue));
    // text is "d.ddddddddddddddddde±xx"
    int n = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            result.digits[n++] = *p;
    result.count = n;
    result.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return result;
}

}  // namespace

void DecimalDigits::KeepDigits(int ACount)
{
    if (ACount < count) {
        const bool roundUp = ACount >= 0 && digits[ACount] >= '5';
        if (ACount <= 0) {
            count = 0;
            if (ACount == 0 && roundUp) {
                digits[0] = '1';
                count = 1;
                ++exponent;
            }
        } else {
            count = ACount;
            if (roundUp) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits[0] = '1';
                    count = 1;
                    ++exponent;
                }
            }
        }
    }
    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (count == 0) {
        exponent = 0;
        negative = false;
    }
}

DecimalDigits DecimalDigits::Round(long double AValue, int ASignificant)
{
    DecimalDigits result = FullDigits(AValue);
    result.KeepDigits(ASignificant);
    return result;
}

DecimalDigits DecimalDigits::RoundFixed(long double AValue, int ASignificant, int ADecimals)
{
    DecimalDigits result = FullDigits(AValue);
    result.KeepDigits(std::min(ASignificant, result.exponent + ADecimals));
    return result;
}

void DecimalDigits::AppendExponent(QString& AText, int AExponent, bool APlusSign, int AMinDigits) const
{
    AText += u'E';
    if (AExponent < 0)
        AText += u'-';
    else if (APlusSign)
        AText += u'+';
    const QString number = QString::number(std::abs(AExponent));
    AText += QString(std::max<qsizetype>(0, AMinDigits - number.size()), u'0');
    AText += number;
}

QString DecimalDigits::General(QChar ADecimalSeparator) const
{
    QString text;
    if (negative)
        text += u'-';
    if (exponent <= 0) {
        text += u'0';
        if (count > 0) {
            text += ADecimalSeparator;
            text += QString(-exponent, u'0');
            text += QLatin1StringView(digits, count);
        }
        return text;
    }
    for (int i = 0; i < exponent; ++i)
        text += QChar(DigitAt(i));
    if (count > exponent) {
        text += ADecimalSeparator;
        text += QLatin1StringView(digits + exponent, count - exponent);
    }
    return text;
}

QString DecimalDigits::Scientific(QChar ADecimalSeparator, bool AExponentPlusSign,
                                  int AMinExponentDigits) const
{
    QString text;
    if (negative)
        text += u'-';
    text += QChar(DigitAt(0));
    if (count > 1) {
        text += ADecimalSeparator;
        text += QLatin1StringView(digits + 1, count - 1);
    }
    AppendExponent(text, count > 0 ? exponent - 1 : 0, AExponentPlusSign, AMinExponentDigits);
    return text;
}

QString DecimalDigits::Exponent(int AMantissaDigits, QChar ADecimalSeparator,
                                int AMinExponentDigits) const
{
    QString text;
    if (negative)
        text += u'-';
    text += QChar(DigitAt(0));
    if (AMantissaDigits > 1) {
        text += ADecimalSeparator;
        for (int i = 1; i < AMantissaDigits; ++i)
            text += QChar(DigitAt(i));
    }
    AppendExponent(text, count > 0 ? exponent - 1 : 0, true, AMinExponentDigits);
    return text;
}

QString DecimalDigits::Fixed(int ADecimals, QChar ADecimalSeparator, QChar AThousands,
                             bool AWithSign) const
{
    QString text;
    text.reserve(std::max(exponent, 1) * 4 / 3 + ADecimals + 3);
    if (AWithSign && negative)
        text += u'-';
    if (exponent <= 0) {
        text += u'0';
    } else {
        for (int i = 0; i < exponent; ++i) {
            if (i > 0 && !AThousands.isNull() && (exponent - i) % 3 == 0)
                text += AThousands;
            text += QChar(DigitAt(i));
        }
    }
    if (ADecimals > 0) {
        text += ADecimalSeparator;
        for (int i = 0; i < ADecimals; ++i)
            text += QChar(DigitAt(exponent + i));
    }
    return text;
}
