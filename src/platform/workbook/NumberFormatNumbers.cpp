#include "NumberFormatRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Decimals beyond what a double holds only add zeros; Excel itself stops at 30.
constexpr int MaxDecimals = 30;
// Fractions with more denominator digits than this add nothing a double can tell apart.
constexpr int MaxDenominatorDigits = 7;
// Larger magnitudes cannot be split into whole and fraction meaningfully.
constexpr double MaxFractionValue = 1e15;

void TrimTrailingZeros(QString& AText)
{
    if (!AText.contains(u'.'))
        return;
    qsizetype end = AText.size();
    while (end > 0 && AText[end - 1] == u'0')
        --end;
    if (end > 0 && AText[end - 1] == u'.')
        --end;
    AText.truncate(end);
}

// A positive number as its 15 significant digits, D0.D1D2... times 10 to Exponent: the
// precision spreadsheets keep, so 1.005 shows as 1.01 with two decimals as it does there.
struct TDecimalDigits {
    QString Digits;
    int Exponent = 0;
};

TDecimalDigits SignificantDigits(double AValue)
{
    if (AValue == 0)
        return {QStringLiteral("0"), 0};
    const QString text = QString::number(AValue, 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    QString digits = text.left(e);
    digits.remove(u'.');
    return {digits, text.mid(e + 1).toInt()};
}

// "integer.decimals" with ADecimals decimals, rounded half away from zero.
QString FixedText(TDecimalDigits ANumber, int ADecimals)
{
    QString& digits = ANumber.Digits;
    const int keep = ANumber.Exponent + 1 + ADecimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        qsizetype i = keep - 1;
        for (; up && i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (up && i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else if (up) {
            digits.prepend(u'1');
            ++ANumber.Exponent;
        }
    }
    const int integerDigits = ANumber.Exponent + 1;
    const auto digitAt = [&](int AIndex) {
        return AIndex >= 0 && AIndex < digits.size() ? digits[AIndex] : QChar(u'0');
    };
    QString text;
    for (int k = 0; k < integerDigits; ++k)
        text += digitAt(k);
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (ADecimals > 0) {
        text += u'.';
        for (int k = 0; k < ADecimals; ++k)
            text += digitAt(integerDigits + k);
    }
    return text;
}

enum class TPart : std::uint8_t { Integer, Decimals, Exponent, Numerator, Denominator };

// Assigns each placeholder of a section to the part of the number it shows.
std::vector<TPart> PlaceholderParts(const TFormatSection& ASection)
{
    const auto& tokens = ASection.Tokens;
    std::vector<TPart> parts(tokens.size(), TPart::Integer);
    qsizetype slash = -1;
    if (ASection.Fraction) {
        for (qsizetype i = 0; i < qsizetype(tokens.size()) && slash < 0; ++i)
            if (tokens[i].Kind == TFormatTokenKind::FractionSlash)
                slash = i;
        for (qsizetype i = slash - 1; i >= 0 && tokens[i].Kind == TFormatTokenKind::Digit; --i)
            parts[i] = TPart::Numerator;
        if (slash + 1 < qsizetype(tokens.size()) && tokens[slash + 1].Kind == TFormatTokenKind::Literal)
            parts[slash + 1] = TPart::Denominator;  // a fixed denominator such as "/8"
        for (qsizetype i = slash + 1; i < qsizetype(tokens.size()) && tokens[i].Kind == TFormatTokenKind::Digit; ++i)
            parts[i] = TPart::Denominator;
        return parts;
    }
    TPart part = TPart::Integer;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind == TFormatTokenKind::DecimalPoint && part == TPart::Integer)
            part = TPart::Decimals;
        else if (tokens[i].Kind == TFormatTokenKind::Exponent)
            part = TPart::Exponent;
        parts[i] = part;
    }
    return parts;
}

// What a placeholder shows where the number has no digit for it.
QString Padding(QChar APlaceholder)
{
    if (APlaceholder == u'0')
        return QStringLiteral("0");
    if (APlaceholder == u'?')
        return QStringLiteral(" ");
    return QString();
}

// AResult := AFactor × AValue + AAddend; false when that leaves 64 bits.
bool MultiplyAdd(std::int64_t AFactor, std::int64_t AValue, std::int64_t AAddend, std::int64_t& AResult)
{
    return !__builtin_mul_overflow(AFactor, AValue, &AResult)
           && !__builtin_add_overflow(AResult, AAddend, &AResult);
}

// The best fraction with a denominator up to AMaxDenominator (continued fractions).
void BestFraction(double AValue, std::int64_t AMaxDenominator, std::int64_t& ANumerator,
                  std::int64_t& ADenominator)
{
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = AValue;
    for (int step = 0; step < 64; ++step) {
        const double whole = std::floor(rest);
        if (whole > MaxFractionValue)
            break;
        const auto a = std::int64_t(whole);
        std::int64_t p2 = 0;
        std::int64_t q2 = 0;
        // A convergent too large for 64 bits has passed every denominator allowed anyway.
        if (!MultiplyAdd(a, p1, p0, p2) || !MultiplyAdd(a, q1, q0, q2) || q2 > AMaxDenominator) {
            const std::int64_t k = (AMaxDenominator - q0) / q1;
            std::int64_t pk = 0;
            std::int64_t qk = 0;
            if (k > 0 && MultiplyAdd(k, p1, p0, pk) && MultiplyAdd(k, q1, q0, qk)
                && std::fabs(double(pk) / double(qk) - AValue)
                       < std::fabs(double(p1) / double(q1) - AValue)) {
                p1 = pk;
                q1 = qk;
            }
            break;
        }
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        const double fraction = rest - whole;
        if (fraction < 1e-12)
            break;
        rest = 1.0 / fraction;
    }
    ANumerator = p1;
    ADenominator = std::max<std::int64_t>(q1, 1);
}

class TNumberRenderer {
public:
    TNumberRenderer(const TFormatSection& ASection, const FormatSettings& AFormat)
        : FSection(ASection), FFormat(AFormat), FParts(PlaceholderParts(ASection))
    {
        for (size_t i = 0; i < FParts.size(); ++i) {
            const auto& token = ASection.Tokens[i];
            if (token.Kind == TFormatTokenKind::Grouping)
                FGrouping = true;
            if (token.Kind != TFormatTokenKind::Digit)
                continue;
            FPlaceholders[int(FParts[i])] += token.Char;
        }
    }

    QString Render(double AValue)
    {
        if (FSection.Fraction && !PrepareFraction(AValue))
            return GeneralNumberText(AValue, FFormat);
        if (!FSection.Fraction)
            PrepareDecimal(AValue);
        return Emit();
    }

private:
    const QString& Placeholders(TPart APart) const { return FPlaceholders[int(APart)]; }

    void SplitFixed(const QString& AText)
    {
        const qsizetype dot = AText.indexOf(u'.');
        FInteger = dot < 0 ? AText : AText.left(dot);
        FDecimals = dot < 0 ? QString() : AText.mid(dot + 1);
        if (FInteger == u"0")
            FInteger.clear();
        const qsizetype wanted = Placeholders(TPart::Decimals).size();
        if (FDecimals.size() < wanted)
            FDecimals += QString(wanted - FDecimals.size(), u'0');
    }

    void PrepareDecimal(double AValue)
    {
        const int decimals = std::min(int(Placeholders(TPart::Decimals).size()), MaxDecimals);
        TDecimalDigits number = SignificantDigits(AValue);
        if (!FSection.Scientific) {
            SplitFixed(FixedText(number, decimals));
            return;
        }
        const QString& integer = Placeholders(TPart::Integer);
        const int integerDigits = std::max(int(integer.size()), 1);
        // "##0.0E+0" keeps the exponent a multiple of the integer placeholders.
        const bool engineering = integer.size() > 1 && integer.contains(u'#');
        const int step = engineering ? integerDigits : 1;
        FExponent = 0;
        if (AValue != 0) {
            FExponent = engineering
                ? int(std::floor(double(number.Exponent) / integerDigits)) * integerDigits
                : number.Exponent - (integerDigits - 1);
        }
        const int magnitude = number.Exponent;
        for (int attempt = 0; attempt < 2; ++attempt) {
            number.Exponent = magnitude - FExponent;
            SplitFixed(FixedText(number, decimals));
            if (FInteger.size() <= integerDigits)
                break;
            FExponent += step;  // rounding carried into a new digit
        }
    }

    bool PrepareFraction(double AValue)
    {
        if (AValue >= MaxFractionValue)
            return false;
        const bool hasInteger = !Placeholders(TPart::Integer).isEmpty();
        double whole = hasInteger ? std::floor(AValue) : 0;
        const double fraction = AValue - whole;
        std::int64_t numerator = 0, denominator = 1;
        const std::int64_t fixed = FixedDenominator();
        if (fixed > 0) {
            denominator = fixed;
            numerator = std::llround(fraction * double(fixed));
        } else {
            const int digits = std::min(int(Placeholders(TPart::Denominator).size()),
                                        MaxDenominatorDigits);
            const auto maxDenominator = std::int64_t(std::pow(10.0, std::max(digits, 1))) - 1;
            BestFraction(fraction, maxDenominator, numerator, denominator);
        }
        if (hasInteger && numerator == denominator) {
            whole += 1;
            numerator = 0;
        }
        FBlankFraction = hasInteger && numerator == 0;
        FInteger = whole == 0 ? QString() : FixedText(SignificantDigits(whole), 0);
        if (FBlankFraction && FInteger.isEmpty())
            FInteger = QStringLiteral("0");
        FNumerator = QString::number(numerator);
        FDenominator = fixed > 0 ? QString() : QString::number(denominator);
        return true;
    }

    // "# ?/8": a denominator written as digits rather than placeholders.
    std::int64_t FixedDenominator() const
    {
        for (size_t i = 0; i < FParts.size(); ++i) {
            if (FParts[i] != TPart::Denominator)
                continue;
            const auto& token = FSection.Tokens[i];
            if (token.Kind != TFormatTokenKind::Literal)
                return 0;
            std::int64_t value = 0;
            for (qsizetype c = 0; c < token.Text.size() && c < 9 && token.Text[c].isDigit(); ++c)
                value = value * 10 + token.Text[c].digitValue();
            return value;
        }
        return 0;
    }

    // The integer digits each integer placeholder shows; the first takes any surplus.
    std::vector<QString> IntegerCells() const
    {
        const QString& placeholders = Placeholders(TPart::Integer);
        const auto count = placeholders.size();
        std::vector<QString> cells(count);
        const auto digits = FInteger.size();
        for (qsizetype k = 0; k < count; ++k) {
            const qsizetype index = digits - count + k;
            if (k == 0 && index > 0)
                cells[k] = FInteger.left(index);
            if (index >= 0)
                cells[k] += FInteger[index];
            else
                cells[k] = Padding(placeholders[k]);
        }
        return cells;
    }

    // A number right-aligned (numerator) or left-aligned (denominator) in its placeholders.
    static QString Aligned(const QString& ADigits, const QString& APlaceholders, bool ARight)
    {
        QString padding;
        const qsizetype missing = APlaceholders.size() - ADigits.size();
        for (qsizetype k = 0; k < missing; ++k)
            padding += Padding(ARight ? APlaceholders[k] : APlaceholders[ADigits.size() + k]);
        return ARight ? padding + ADigits : ADigits + padding;
    }

    static QString BlankFor(const TFormatToken& AToken, TPart APart, const QString& ANumerator,
                            const QString& ADenominator, bool& ANumeratorShown,
                            bool& ADenominatorShown)
    {
        if (AToken.Kind == TFormatTokenKind::FractionSlash)
            return QStringLiteral(" ");
        if (AToken.Kind == TFormatTokenKind::Literal) {
            qsizetype digits = 0;
            while (digits < AToken.Text.size() && AToken.Text[digits].isDigit())
                ++digits;
            return QString(digits, u' ') + AToken.Text.mid(digits);
        }
        bool& shown = APart == TPart::Numerator ? ANumeratorShown : ADenominatorShown;
        if (shown)
            return QString();
        shown = true;
        return QString((APart == TPart::Numerator ? ANumerator : ADenominator).size(), u' ');
    }

    QString Emit() const
    {
        const std::vector<QString> integerCells = IntegerCells();
        qsizetype integerDigits = 0;
        for (const auto& cell : integerCells)
            integerDigits += std::count_if(cell.begin(), cell.end(), [](QChar c) { return c.isDigit(); });

        qsizetype lastSignificant = FDecimals.size() - 1;
        while (lastSignificant >= 0 && FDecimals[lastSignificant] == u'0')
            --lastSignificant;

        QString out;
        qsizetype integerIndex = 0, decimalIndex = 0, emittedDigits = 0;
        bool exponentShown = false, numeratorShown = false, denominatorShown = false;
        const QString numerator = Aligned(FNumerator, Placeholders(TPart::Numerator), true);
        const QString denominator = Aligned(FDenominator, Placeholders(TPart::Denominator), false);
        for (size_t i = 0; i < FParts.size(); ++i) {
            const auto& token = FSection.Tokens[i];
            const TPart part = FParts[i];
            if (FBlankFraction && (part == TPart::Numerator || part == TPart::Denominator
                                   || token.Kind == TFormatTokenKind::FractionSlash)) {
                // A whole number leaves the fraction's place blank, keeping the alignment.
                out += BlankFor(token, part, numerator, denominator, numeratorShown, denominatorShown);
                continue;
            }
            switch (token.Kind) {
            case TFormatTokenKind::Digit:
                if (part == TPart::Integer) {
                    for (QChar c : integerCells[integerIndex]) {
                        out += c;
                        if (!c.isDigit())
                            continue;
                        const qsizetype remaining = integerDigits - ++emittedDigits;
                        if (FGrouping && remaining > 0 && remaining % 3 == 0)
                            out += FFormat.ThousandSeparator;
                    }
                    ++integerIndex;
                } else if (part == TPart::Decimals) {
                    const QChar placeholder = token.Char;
                    if (placeholder == u'0' || decimalIndex <= lastSignificant)
                        out += FDecimals[decimalIndex];
                    else if (placeholder == u'?')
                        out += u' ';
                    ++decimalIndex;
                } else if (part == TPart::Exponent && !exponentShown) {
                    const QString digits = QString::number(std::abs(FExponent));
                    const auto width = Placeholders(TPart::Exponent).size();
                    out += QString(std::max<qsizetype>(width - digits.size(), 0), u'0') + digits;
                    exponentShown = true;
                } else if (part == TPart::Numerator && !numeratorShown) {
                    out += numerator;
                    numeratorShown = true;
                } else if (part == TPart::Denominator && !denominatorShown) {
                    out += denominator;
                    denominatorShown = true;
                }
                break;
            case TFormatTokenKind::DecimalPoint:
                if (Placeholders(TPart::Integer).isEmpty())
                    out += FInteger;  // ".00" still shows the whole part
                out += FFormat.DecimalSeparator;
                break;
            case TFormatTokenKind::Exponent:
                out += token.Char;
                if (FExponent < 0)
                    out += u'-';
                else if (token.Count == 1)
                    out += u'+';
                break;
            case TFormatTokenKind::Percent:
                out += u'%';
                break;
            case TFormatTokenKind::FractionSlash:
                out += u'/';
                break;
            case TFormatTokenKind::Literal:
                out += token.Text;
                break;
            default:
                break;
            }
        }
        return out;
    }

    const TFormatSection& FSection;
    const FormatSettings& FFormat;
    std::vector<TPart> FParts;
    QString FPlaceholders[5];
    bool FGrouping = false;
    QString FInteger;
    QString FDecimals;
    int FExponent = 0;
    QString FNumerator;
    QString FDenominator;
    bool FBlankFraction = false;
};

}  // namespace

QString GeneralNumberText(double AValue, const FormatSettings& AFormat)
{
    if (AValue == 0 || !std::isfinite(AValue))
        return AValue == 0 ? QStringLiteral("0") : QStringLiteral("#NUM!");
    TDecimalDigits number = SignificantDigits(std::fabs(AValue));
    QString text;
    // Up to 11 characters in fixed notation: 11 integer digits, or "0." and 9 decimals.
    if (number.Exponent >= -4 && number.Exponent <= 10) {
        text = FixedText(number, number.Exponent >= 0 ? std::max(10 - (number.Exponent + 1), 0) : 9);
        TrimTrailingZeros(text);
        const qsizetype dot = text.indexOf(u'.');
        if ((dot < 0 ? text.size() : dot) > 11 || text == u"0")
            text.clear();
    }
    if (text.isEmpty()) {
        QString mantissa = FixedText({number.Digits, 0}, 5);
        if (mantissa.startsWith(u"10")) {  // 9.999999 rounds up to the next power of ten
            mantissa = FixedText({QStringLiteral("1"), 0}, 5);
            ++number.Exponent;
        }
        TrimTrailingZeros(mantissa);
        text = mantissa + QLatin1String(number.Exponent < 0 ? "E-" : "E+")
            + QStringLiteral("%1").arg(std::abs(number.Exponent), 2, 10, QChar(u'0'));
    }
    text.replace(u'.', AFormat.DecimalSeparator);
    return AValue < 0 ? u'-' + text : text;
}

QString RenderNumberSection(const TFormatSection& ASection, double AValue, bool AShowMinus,
                            const FormatSettings& AFormat)
{
    double magnitude = std::fabs(AValue);
    magnitude *= std::pow(100.0, ASection.Percents);
    magnitude /= std::pow(1000.0, ASection.Scale);
    if (!std::isfinite(magnitude))
        return GeneralNumberText(AValue, AFormat);
    const QString minus = AShowMinus && AValue < 0 ? QStringLiteral("-") : QString();
    if (ASection.Kind != TSectionKind::Number) {
        QString out = minus;
        for (const auto& token : ASection.Tokens)
            out += token.Kind == TFormatTokenKind::General ? GeneralNumberText(magnitude, AFormat)
                                                           : token.Text;
        return out;
    }
    return minus + TNumberRenderer(ASection, AFormat).Render(magnitude);
}

QString RenderTextSection(const TFormatSection& ASection, const QString& AText)
{
    QString out;
    for (const auto& token : ASection.Tokens)
        out += token.Kind == TFormatTokenKind::TextValue ? AText : token.Text;
    return out;
}
