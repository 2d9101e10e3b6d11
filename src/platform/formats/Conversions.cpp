/*
 * Converts between numbers and text by the user's FormatSettings. ParseNumber copies the accepted
 * characters into a plain buffer, with '.' in place of the decimal separator, and std::from_chars
 * reads it; TryStrToFloat and TryStrToCurr build on it. FloatToStrF rounds through DecimalDigits
 * and picks general, exponent, fixed or currency layout. CountToStr, FloatToStr and CurrToStr call
 * it with fixed arguments.
 */
#include "Conversions.h"

#include "DecimalDigits.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace {

bool IsAsciiDigit(QChar AChar)
{
    return AChar.unicode() >= u'0' && AChar.unicode() <= u'9';
}

// Optional sign, digits with at most one decimal separator (at least one digit), an optional
// exponent, blanks around; thousands separators and currency strings are not numbers here.
bool ParseNumber(QStringView AText, QChar ADecimalSeparator, double& AValue)
{
    qsizetype pos = 0;
    qsizetype end = AText.size();
    // Only the space character is trimmed; a tab makes the text no number.
    while (pos < end && AText[pos] == u' ')
        ++pos;
    while (end > pos && AText[end - 1] == u' ')
        --end;

    // The inline 64 characters cover ordinary texts; a longer one makes the array allocate.
    QVarLengthArray<char, 64> buffer;
    if (pos < end && (AText[pos] == u'-' || AText[pos] == u'+')) {
        // A '+' is dropped, as std::from_chars does not accept a leading plus.
        if (AText[pos] == u'-')
            buffer.append('-');
        ++pos;
    }
    int mantissaDigits = 0;
    bool hasSeparator = false;
    for (; pos < end; ++pos) {
        const QChar c = AText[pos];
        if (IsAsciiDigit(c)) {
            buffer.append(static_cast<char>(c.unicode()));
            ++mantissaDigits;
        } else if (c == ADecimalSeparator && !hasSeparator) {
            buffer.append('.');
            hasSeparator = true;
        } else {
            break;
        }
    }
    // "-" or "," alone has no digit and fails; ",5" is accepted as 0.5.
    if (mantissaDigits == 0)
        return false;
    if (pos < end && (AText[pos] == u'e' || AText[pos] == u'E')) {
        buffer.append('e');
        ++pos;
        if (pos < end && (AText[pos] == u'-' || AText[pos] == u'+')) {
            if (AText[pos] == u'-')
                buffer.append('-');
            ++pos;
        }
        int exponentDigits = 0;
        for (; pos < end && IsAsciiDigit(AText[pos]); ++pos, ++exponentDigits)
            buffer.append(static_cast<char>(AText[pos].unicode()));
        // "1e" or "1e-" fails: an exponent needs a digit.
        if (exponentDigits == 0)
            return false;
    }
    if (pos != end)
        return false;

    double value = 0;
    const auto [ptr, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // "1e999" reports result_out_of_range from from_chars; anything not finite is refused as well.
    if (error != std::errc() || ptr != buffer.data() + buffer.size() || !std::isfinite(value))
        return false;
    // AValue is written only on success, as the header promises.
    AValue = value;
    return true;
}

// The sixteen negative currency forms: N stands for the amount, $ for the currency string.
constexpr const char16_t* NegativeCurrencyPatterns[16] = {
    u"($N)", u"-$N", u"$-N", u"$N-", u"(N$)", u"-N$", u"N-$", u"N$-",
    u"-N $", u"-$ N", u"N $-", u"$ N-", u"$ -N", u"N- $", u"($ N)", u"(N $)",
};
constexpr const char16_t* PositiveCurrencyPatterns[4] = {u"$N", u"N$", u"$ N", u"N $"};

// Example: pattern "-$ N", amount "1,234.50" and currency "kr" give "-kr 1,234.50".
QString PlaceCurrency(const QString& AAmount, const char16_t* APattern, const QString& ACurrency)
{
    QString result;
    // The 3 covers the most literal characters of any pattern, as "($ N)" has three.
    result.reserve(AAmount.size() + ACurrency.size() + 3);
    for (const char16_t* p = APattern; *p; ++p) {
        if (*p == u'N')
            result += AAmount;
        else if (*p == u'$')
            result += ACurrency;
        else
            result += QChar(*p);
    }
    return result;
}

}  // namespace

bool TryStrToFloat(QStringView AText, const FormatSettings& AFormat, double& AValue)
{
    return ParseNumber(AText, AFormat.DecimalSeparator, AValue);
}

bool TryStrToCurr(QStringView AText, const FormatSettings& AFormat, double& AValue)
{
    // A currency amount is a fixed-point number with 4 decimals and a 64-bit range.
    constexpr double CurrencyLimit = 922337203685477.5807;
    double value = 0;
    if (!ParseNumber(AText, AFormat.DecimalSeparator, value) || std::fabs(value) > CurrencyLimit)
        return false;
    // Rounds to 4 decimals by the current rounding mode: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346.
    AValue = std::nearbyint(value * 10000.0) / 10000.0;
    return true;
}

QString FloatToStrF(long double AValue, TFloatFormat AFormatKind, int APrecision, int ADigits,
                    const FormatSettings& AFormat)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // Out-of-range precisions are pulled into 1 to MaxDecimalDigits instead of failing.
    const int precision = std::clamp(APrecision, 1, MaxDecimalDigits);
    switch (AFormatKind) {
    case TFloatFormat::ffGeneral: {
        const DecimalDigits digits = DecimalDigits::Round(AValue, precision);
        if (digits.IsZero())
            return QStringLiteral("0");
        // Fixed notation while the integer digits fit the precision and the value is at least
        // 0.00001, scientific notation otherwise.
        if (digits.exponent > precision || digits.exponent < -4)
            return digits.Scientific(AFormat.DecimalSeparator, false, std::clamp(ADigits, 0, 4));
        return digits.General(AFormat.DecimalSeparator);
    }
    case TFloatFormat::ffExponent: {
        const DecimalDigits digits = DecimalDigits::Round(AValue, precision);
        return digits.Exponent(precision, AFormat.DecimalSeparator, std::clamp(ADigits, 0, 4));
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber: {
        const int decimals = std::clamp(ADigits, 0, MaxDecimalDigits);
        const DecimalDigits digits = DecimalDigits::RoundFixed(AValue, precision, decimals);
        // Fixed forms switch to scientific only when the integer part needs more digits than the
        // precision.
        if (digits.exponent > precision)
            return digits.Exponent(precision, AFormat.DecimalSeparator, 3);
        const QChar thousands =
            AFormatKind == TFloatFormat::ffNumber ? AFormat.ThousandSeparator : QChar();
        return digits.Fixed(decimals, AFormat.DecimalSeparator, thousands, true);
    }
    case TFloatFormat::ffCurrency: {
        // An amount shows every digit down to its decimals, rounded once from all the digits the
        // value holds: no precision rounds away the cents of a large total, and no total turns
        // scientific.
        const int decimals = std::clamp(ADigits, 0, MaxDecimalDigits);
        // Rounded at MaxDecimalDigits, so a large total keeps its cents and is never made
        // scientific.
        const DecimalDigits digits = DecimalDigits::RoundFixed(AValue, MaxDecimalDigits, decimals);
        const QString amount =
            digits.Fixed(decimals, AFormat.DecimalSeparator, AFormat.ThousandSeparator, false);
        if (digits.negative)
            return PlaceCurrency(amount, NegativeCurrencyPatterns[std::clamp(AFormat.NegCurrFormat, 0, 15)],
                                 AFormat.CurrencyString);
        return PlaceCurrency(amount, PositiveCurrencyPatterns[std::clamp(AFormat.CurrencyFormat, 0, 3)],
                             AFormat.CurrencyString);
    }
    }
    // Reached only by an AFormatKind outside the five listed.
    return {};
}

QString CountToStr(long long ACount, const FormatSettings& AFormat)
{
    // Precision 18 and no decimals: 16384 with ',' as thousands separator gives "16,384".
    return FloatToStrF(ACount, TFloatFormat::ffNumber, 18, 0, AFormat);
}

QString FloatToStr(long double AValue, const FormatSettings& AFormat)
{
    // ffGeneral with 15 significant digits and no thousands separator.
    return FloatToStrF(AValue, TFloatFormat::ffGeneral, 15, 0, AFormat);
}

QString CurrToStr(long double AValue, const FormatSettings& AFormat)
{
    // Rounded to two decimals from all digits, with the currency placements.
    return FloatToStrF(AValue, TFloatFormat::ffCurrency, MaxDecimalDigits, 2, AFormat);
}
