#include "DecimalDigits.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The digits and exponent of a number in scientific notation as printf and std::to_chars
// write it: "d.ddde±xx" or "de±xx".
DecimalDigits FromScientific(const char* AText, const char* AEnd, bool ANegative)
{
    DecimalDigits result;
    result.negative = ANegative;
    const char* p = AText;
    for (; p != AEnd && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && result.count < MaxDecimalDigits)
            result.digits[result.count++] = *p;
    int exponent = 0;
    if (p != AEnd)
        std::from_chars(p + 1 + (p[1] == '+'), AEnd, exponent);
    result.exponent = exponent + 1;
    return result;
}

// A normal double (not a subnormal, not infinite): its shortest text that reads back as it
// lies within 2^-53 of it, which the proofs below rely on.
bool IsNormalDouble(long double AValue)
{
    const double value = double(AValue);
    return (long double)value == AValue && std::isnormal(value);
}

// Every significant digit up to MaxDecimalDigits, rounded to nearest. A double (every value
// read from a file or a database) is converted exactly by the standard library, many times
// faster than printf, which is left for the extended values of sums.
DecimalDigits FullDigits(long double AValue)
{
    const bool negative = std::signbit(AValue);
    char text[48];
    if ((long double)double(AValue) == AValue) {
        const auto [end, error] = std::to_chars(text, text + sizeof text, std::fabs(double(AValue)),
                                                std::chars_format::scientific, MaxDecimalDigits - 1);
        return FromScientific(text, end, negative);
    }
    const int length = std::snprintf(text, sizeof text, "%.*Le", MaxDecimalDigits - 1, std::fabs(AValue));
    return FromScientific(text, text + length, negative);
}

// The shortest digits that read back as the double AValue, trailing zeros left to KeepDigits.
DecimalDigits ShortestDigits(long double AValue)
{
    const double value = std::fabs(double(AValue));
    char text[48];
    // A whole number of hundredths (any amount of money) below 2^43, where doubles lie closer
    // than a hundredth, reads back from those hundredths and from no shorter decimal: their
    // digits are the shortest, without a conversion.
    const double hundredths = std::nearbyint(value * 100);
    if (value < 0x1p43 && hundredths / 100 == value) {
        DecimalDigits result;
        result.negative = std::signbit(AValue);
        const char* const end = std::to_chars(text, text + sizeof text, std::uint64_t(hundredths)).ptr;
        result.count = int(end - text);
        std::copy(static_cast<const char*>(text), end, result.digits);
        result.exponent = result.count - 2;
        return result;
    }
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return FromScientific(text, end, std::signbit(AValue));
}

// Rounding a normal double to at most this many digits gives its shortest digits whenever
// they are no more: the value lies within 2^-53 (0.12 units of the 15th digit) of them, and
// the 18 digits rounded to nearest within 0.0005 units more, so that rounding at the 15th
// digit or before never passes a half.
constexpr int ShortestDigitsHold = 15;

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
    if (ASignificant <= ShortestDigitsHold && IsNormalDouble(AValue)) {
        DecimalDigits shortest = ShortestDigits(AValue);
        if (shortest.count <= ASignificant) {
            shortest.KeepDigits(ASignificant);
            return shortest;
        }
    }
    DecimalDigits result = FullDigits(AValue);
    result.KeepDigits(ASignificant);
    return result;
}

DecimalDigits DecimalDigits::RoundFixed(long double AValue, int ASignificant, int ADecimals)
{
    const auto kept = [&](const DecimalDigits& ADigits) { return std::min(ASignificant, ADigits.exponent + ADecimals); };
    if (IsNormalDouble(AValue)) {
        // The shortest digits may stand one power of ten higher than the full ones (0.99…95
        // against 1); then the full ones keep a digit less, which rounds them to the same.
        DecimalDigits shortest = ShortestDigits(AValue);
        const int count = kept(shortest);
        if (shortest.count <= count && count <= ShortestDigitsHold) {
            shortest.KeepDigits(count);
            return shortest;
        }
    }
    DecimalDigits result = FullDigits(AValue);
    result.KeepDigits(kept(result));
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
    // Written into a buffer and made a text once: a number read by the million is not
    // appended character by character.
    QVarLengthArray<QChar, 2 * MaxDecimalDigits + 8> text;
    if (negative)
        text.append(u'-');
    if (exponent <= 0) {
        text.append(u'0');
        if (count > 0) {
            text.append(ADecimalSeparator);
            for (int i = exponent; i < 0; ++i)
                text.append(u'0');
            for (int i = 0; i < count; ++i)
                text.append(QChar(digits[i]));
        }
        return QString(text.constData(), text.size());
    }
    for (int i = 0; i < exponent; ++i)
        text.append(QChar(DigitAt(i)));
    if (count > exponent) {
        text.append(ADecimalSeparator);
        for (int i = exponent; i < count; ++i)
            text.append(QChar(digits[i]));
    }
    return QString(text.constData(), text.size());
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
