#pragma once

#include <QChar>
#include <QString>

// The most significant digits that extended precision carries.
inline constexpr int MaxDecimalDigits = 18;

// A finite value as its significant decimal digits, rounded as the number formats round:
// value = 0.d1d2d3... × 10^exponent. The digits hold no trailing zeros; zero has none and
// is never negative.
struct DecimalDigits {
    char digits[MaxDecimalDigits] = {};
    int count = 0;
    int exponent = 0;
    bool negative = false;

    // Rounded to ASignificant digits, halves away from zero.
    static DecimalDigits Round(long double AValue, int ASignificant);
    // Rounded to at most ASignificant digits and at most ADecimals decimals.
    static DecimalDigits RoundFixed(long double AValue, int ASignificant, int ADecimals);

    bool IsZero() const { return count == 0; }
    // Shortest fixed notation: "-123.45", "0.001".
    QString General(QChar ADecimalSeparator) const;
    // Shortest scientific notation: "1.5E-7", "1E20".
    QString Scientific(QChar ADecimalSeparator, bool AExponentPlusSign, int AMinExponentDigits) const;
    // AMantissaDigits digits and a signed exponent: "1.2300E+003".
    QString Exponent(int AMantissaDigits, QChar ADecimalSeparator, int AMinExponentDigits) const;
    // ADecimals decimals, the integer digits grouped by AThousands unless it is null.
    QString Fixed(int ADecimals, QChar ADecimalSeparator, QChar AThousands, bool AWithSign) const;

private:
    char DigitAt(int AIndex) const { return AIndex >= 0 && AIndex < count ? digits[AIndex] : '0'; }
    void KeepDigits(int ACount);
    void AppendExponent(QString& AText, int AExponent, bool APlusSign, int AMinDigits) const;
};
