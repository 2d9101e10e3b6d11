#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// A number-format string split into sections and tokens, ready to render.

enum class TFormatTokenKind : std::uint8_t {
    Literal,       // Text shown as it is
    Digit,         // Placeholder '0', '#' or '?'
    DecimalPoint,
    Grouping,      // ',' between integer placeholders
    Percent,
    Exponent,      // "E+"/"E-": Char is the 'E' as written, Count is 1 when '+' is shown
    FractionSlash,
    TextValue,     // '@'
    General,
    Year,
    BuddhistYear,
    Era,
    Month,
    MonthName,     // mmm and longer
    Day,
    Hour,
    Minute,
    Second,
    SubSecond,     // the digits of ".00" after seconds
    ElapsedHour,
    ElapsedMinute,
    ElapsedSecond,
    AmPm,          // Count 2 for AM/PM, 1 for A/P; Char 'a' when written in lower case
};

struct TFormatToken {
    TFormatTokenKind Kind = TFormatTokenKind::Literal;
    QChar Char;       // the placeholder character, or the letter case of AM/PM and E
    int Count = 1;    // repeats of a date letter
    QString Text;     // literal text
};

enum class TSectionKind : std::uint8_t { Number, Date, Text, General };

struct TFormatCondition {
    enum class Op : std::uint8_t { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
    Op Operator = Op::Equal;
    double Value = 0;
    bool Holds(double AValue) const;
};

struct TFormatSection {
    std::vector<TFormatToken> Tokens;
    TSectionKind Kind = TSectionKind::General;
    std::optional<TFormatCondition> Condition;
    bool HasAmPm = false;
    int SubSecondDigits = 0;  // the most fractional-second digits any token shows (0..3)
    // Number layout.
    int Scale = 0;     // trailing commas, each dividing by 1,000
    int Percents = 0;  // each multiplying by 100
    bool Scientific = false;
    bool Fraction = false;
};

struct TParsedFormat {
    std::vector<TFormatSection> Sections;  // 1 to 4
};

// Never fails: whatever cannot be read as a format code is kept as literal text.
TParsedFormat ParseNumberFormat(QStringView AFormat);
