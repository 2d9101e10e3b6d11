#include "ReportNumber.h"

#include "Conversions.h"

#include <cmath>

namespace {

// Stands for the currency string while the currency format is read off a sample amount.
constexpr char16_t CurrencyMark = u'\uE000';

// The digits of a format code: thousands grouped when the settings group them.
QString DigitsCode(bool AGrouped, int ADecimals)
{
    QString code = AGrouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (ADecimals > 0)
        code += u'.' + QString(ADecimals, u'0');
    return code;
}

// Text that a format shows as it stands: quoted (a double quote cannot be inside).
QString Literal(QString AText)
{
    AText.remove(u'"');
    return AText.isEmpty() ? QString() : u'"' + AText + u'"';
}

// One section of the currency format: the currency text of ASample as the settings write it,
// with its digits as the digits code and everything around them (currency string, blanks,
// minus sign, parentheses) as literal text.
QString CurrencySection(double ASample, const FormatSettings& AFormat)
{
    const bool grouped = !AFormat.ThousandSeparator.isNull();
    FormatSettings neutral = AFormat;
    neutral.DecimalSeparator = u'.';
    neutral.ThousandSeparator = grouped ? QChar(u',') : QChar();
    neutral.CurrencyString = QChar(CurrencyMark);
    const QString sample = CurrToStr(ASample, neutral);
    const QString digits = grouped ? QStringLiteral("1,234.50") : QStringLiteral("1234.50");
    const qsizetype at = sample.indexOf(digits);
    const auto literal = [&](const QString& APart) {
        return Literal(QString(APart).replace(QChar(CurrencyMark), AFormat.CurrencyString));
    };
    return literal(sample.left(at)) + DigitsCode(grouped, 2) + literal(sample.mid(at + digits.size()));
}

QString CurrencyCode(const FormatSettings& AFormat)
{
    return CurrencySection(1234.5, AFormat) + u';' + CurrencySection(-1234.5, AFormat);
}

bool IsScientific(QStringView AText)
{
    return AText.contains(u'E', Qt::CaseInsensitive);
}

QString WithoutThousands(QStringView AText, const FormatSettings& AFormat)
{
    QString text = AText.toString();
    if (!AFormat.ThousandSeparator.isNull())
        text.remove(AFormat.ThousandSeparator);
    return text;
}

// A number in the general form: "3000", "-12.5", "0.001".
std::optional<ReportNumber> GeneralNumber(QStringView AText, const FormatSettings& AFormat)
{
    double value = 0;
    if (IsScientific(AText) || !TryStrToFloat(AText, AFormat, value) || !std::isfinite(value)
        || FloatToStr(value, AFormat) != AText)
        return std::nullopt;
    const qsizetype point = AText.indexOf(AFormat.DecimalSeparator);
    return ReportNumber{value, DigitsCode(false, point < 0 ? 0 : int(AText.size() - point - 1))};
}

// An amount in the currency form: "$1,035.75", "($10.00)", "-1.234,50 €".
std::optional<ReportNumber> Amount(QStringView AText, const FormatSettings& AFormat)
{
    QString digits = WithoutThousands(AText, AFormat);
    if (!AFormat.CurrencyString.isEmpty())
        digits.remove(AFormat.CurrencyString);
    const bool negative = digits.contains(u'-') || digits.contains(u'(');
    digits.remove(u'-').remove(u'(').remove(u')');
    double value = 0;
    if (IsScientific(digits) || !TryStrToFloat(digits.trimmed(), AFormat, value) || !std::isfinite(value))
        return std::nullopt;
    if (negative)
        value = -value;
    if (CurrToStr(value, AFormat) != AText)
        return std::nullopt;
    return ReportNumber{value, CurrencyCode(AFormat)};
}

// A percentage with one decimal: "12.5%", "1,000.0%", "-3.0%"; a spreadsheet holds it as a
// fraction.
std::optional<ReportNumber> Percentage(QStringView AText, const FormatSettings& AFormat)
{
    if (!AText.endsWith(u'%') || IsScientific(AText))
        return std::nullopt;
    double percent = 0;
    if (!TryStrToFloat(WithoutThousands(AText.chopped(1), AFormat), AFormat, percent) || !std::isfinite(percent)
        || FloatToStrF(percent, TFloatFormat::ffNumber, 5, 1, AFormat) + u'%' != AText)
        return std::nullopt;
    return ReportNumber{percent / 100, DigitsCode(!AFormat.ThousandSeparator.isNull(), 1) + u'%'};
}

}  // namespace

std::optional<ReportNumber> NumberOfCellText(QStringView AText, const FormatSettings& AFormat)
{
    if (AText.isEmpty())
        return std::nullopt;
    if (auto number = GeneralNumber(AText, AFormat))
        return number;
    if (auto amount = Amount(AText, AFormat))
        return amount;
    return Percentage(AText, AFormat);
}

std::optional<ReportNumber> ExactNumberOfCellText(QStringView AText, double AExact, const FormatSettings& AFormat)
{
    if (!std::isfinite(AExact))
        return NumberOfCellText(AText, AFormat);
    // A spreadsheet holds a percentage as a fraction.
    if (auto percentage = Percentage(AText, AFormat)) {
        percentage->Value = AExact / 100;
        return percentage;
    }
    auto number = NumberOfCellText(AText, AFormat);
    if (number)
        number->Value = AExact;
    return number;
}
