/*
 * Tests the locale-aware conversions between numbers, dates and texts. They use the FormatSettings
 * of three countries from TestFormats plus a year-first variant built here. ExpectParses and the
 * date loops replace each "_" with a no-break space, call the parser, and expect either a value or
 * a failure. The formatting tests compare FloatToStrF, CurrToStr, CountToStr and the date and time
 * formatters with literal texts. Date parsing runs under TFixedToday, so two-digit and missing
 * years resolve against a known current year.
 */
#include "Conversions.h"
#include "FixedToday.h"
#include "TestFormats.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Built once for the whole file; tests that need a change make a local copy first.
const FormatSettings US = TestFormats::UnitedStates();
const FormatSettings DE = TestFormats::Germany();
const FormatSettings RU = TestFormats::Russia();

// Year-first dates with "-", for the third date order.
FormatSettings IsoDates()
{
    // Starting from the German settings keeps DE's decimal comma and thousands dot; only the date
    // order and separator change.
    FormatSettings f = TestFormats::Germany();
    // DateToStr with these settings gives "2024-03-05", so the "/" in the pattern is written as
    // DateSeparator.
    f.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    f.DateSeparator = u'-';
    return f;
}
const FormatSettings ISO = IsoDates();

// NaN marks a case that must fail; it is tested with isnan because NaN compares unequal even to
// itself.
constexpr double Bad = std::numeric_limits<double>::quiet_NaN();

QString Nbsp(const char* AText)
{
    // Only "_" is swapped, so cases that contain a plain space still test a plain space.
    return QString::fromUtf8(AText).replace(u'_', QChar(0x00A0));
}

struct ParseCase {
    const FormatSettings* format;
    const char* text;  // "_" stands for a no-break space
    double expected;   // Bad: does not convert
};

// Takes any parser with TryStrToFloat's signature, so TryStrToCurr runs through the same cases.
void ExpectParses(bool (*AParse)(QStringView, const FormatSettings&, double&),
                  std::initializer_list<ParseCase> ACases)
{
    for (const ParseCase& c : ACases) {
        SCOPED_TRACE(c.text);
        // No case expects -999, so a parser that wrote to the value while failing would be caught
        // by the check below.
        double value = -999;
        const bool ok = AParse(Nbsp(c.text), *c.format, value);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(value, -999) << "a failed conversion leaves the value alone";
        } else {
            EXPECT_TRUE(ok);
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so "1.5E-2" can match 0.015
            // despite binary rounding.
            EXPECT_DOUBLE_EQ(value, c.expected);
        }
    }
}

}  // namespace

TEST(Conversions, TryStrToFloatTakesTheWholeTextInTheUsersFormat)
{
    // In US format the parser accepts surrounding blanks, a sign, an exponent and a bare leading
    // or trailing point. It refuses thousands separators, currency signs, tabs, no-break spaces,
    // full-width digits, NAN and INF, and 1e999, which overflows. The DE and RU cases accept their
    // decimal comma but refuse their thousands separators.
    ExpectParses(TryStrToFloat, {
        {&US, "1234.5", 1234.5},    {&US, "  -0.25  ", -0.25}, {&US, "+3", 3},
        {&US, "1e3", 1000},         {&US, "1.5E-2", 0.015},   {&US, ".5", 0.5},
        {&US, "5.", 5},             {&US, "007", 7},          {&US, "-0", 0},
        {&US, "", Bad},             {&US, "   ", Bad},        {&US, "1,234.5", Bad},
        {&US, "$12", Bad},          {&US, "12 $", Bad},       {&US, "1.2.3", Bad},
        {&US, "1e", Bad},           {&US, "e5", Bad},         {&US, "-", Bad},
        {&US, ".", Bad},            {&US, "12a", Bad},        {&US, "1 234", Bad},
        {&US, "NAN", Bad},          {&US, "INF", Bad},        {&US, "1,5", Bad},
        {&US, "1e999", Bad},        {&US, "--1", Bad},        {&US, "\t1", Bad},
        {&US, "_", Bad},            {&US, "１２", Bad},
        {&DE, "1234,5", 1234.5},    {&DE, "-0,5", -0.5},      {&DE, "1.234,5", Bad},
        {&DE, "1234.5", Bad},       {&DE, "2,5E3", 2500},
        {&RU, "1234,56", 1234.56},  {&RU, "1_234,5", Bad},    {&RU, "1 234,5", Bad},
    });
}

TEST(Conversions, TryStrToCurrIsAFloatOfFourDecimalsWithinTheCurrencyRange)
{
    // Values are rounded to four decimals, so 12.34567 gives 12.3457. 922337203685477 is accepted
    // and 922337203685478 refused, so the range's upper limit lies between them.
    ExpectParses(TryStrToCurr, {
        {&US, "12.34567", 12.3457},          {&US, "-12.34565", -12.3456},
        {&US, "922337203685477", 922337203685477.0},
        {&US, "922337203685478", Bad},       {&US, "1e20", Bad},
        {&US, "$12", Bad},                   {&US, "1,234.00", Bad},
        {&DE, "12,5", 12.5},                 {&DE, "12,50 €", Bad},
        {&RU, "1_000", Bad},                 {&RU, " 7 ", 7},
    });
}

TEST(Conversions, FloatToStrFFormsAndRounding)
{
    using enum TFloatFormat;
    // Precision and digits are the third and fourth arguments of FloatToStrF; their meaning
    // depends on the form chosen.
    const struct {
        const FormatSettings* format;
        long double value;
        TFloatFormat kind;
        int precision, digits;
        const char* expected;  // "_" stands for a no-break space
    } cases[] = {
        // Currency: 2 decimals, halves away from zero, placements.
        {&US, 1234567.891L, ffCurrency, 12, 2, "$1,234,567.89"},
        {&US, -1234.5L, ffCurrency, 12, 2, "($1,234.50)"},
        {&US, 0.005L, ffCurrency, 12, 2, "$0.01"},
        {&US, -0.005L, ffCurrency, 12, 2, "($0.01)"},
        {&US, 0.125L, ffCurrency, 12, 2, "$0.13"},
        {&US, -0.004L, ffCurrency, 12, 2, "$0.00"},  // no negative zero
        {&US, 0, ffCurrency, 12, 2, "$0.00"},
        {&US, 999.995L, ffCurrency, 12, 2, "$1,000.00"},
        {&US, 1e15L, ffCurrency, 12, 2, "$1,000,000,000,000,000.00"},  // never scientific
        {&DE, 1234.5L, ffCurrency, 12, 2, "1.234,50 €"},
        {&DE, -1234.5L, ffCurrency, 12, 2, "-1.234,50 €"},
        {&RU, 1234567.5L, ffCurrency, 12, 2, "1_234_567,50 ₽"},
        {&RU, -0.5L, ffCurrency, 12, 2, "-0,50 ₽"},
        {&US, 5, ffCurrency, 12, 0, "$5"},
        // Number: thousands separators, given decimals.
        {&US, 1234567.891L, ffNumber, 15, 2, "1,234,567.89"},
        {&US, 999.999L, ffNumber, 15, 2, "1,000.00"},
        {&US, -1234, ffNumber, 15, 0, "-1,234"},
        {&US, 123, ffNumber, 15, 0, "123"},
        {&US, 0.5L, ffNumber, 15, 0, "1"},
        {&US, -0.4L, ffNumber, 15, 0, "0"},
        {&DE, 1234567.5L, ffNumber, 15, 0, "1.234.568"},
        {&RU, 1000, ffNumber, 15, 1, "1_000,0"},
        // Fixed: no separators; scientific once the integer digits exceed the precision.
        {&US, 1234.5678L, ffFixed, 15, 2, "1234.57"},
        {&DE, -0.5L, ffFixed, 15, 3, "-0,500"},
        {&US, 123456, ffFixed, 4, 0, "1.235E+005"},
        // Exponent: precision digits in all, signed exponent of at least Digits digits.
        {&US, 1234.5L, ffExponent, 5, 3, "1.2345E+003"},
        {&US, 0.00012L, ffExponent, 3, 2, "1.20E-04"},
        {&DE, -1, ffExponent, 2, 0, "-1,0E+0"},
        // General: up to Precision significant digits, trailing zeros dropped, scientific
        // when the integer digits exceed the precision or the value is below 0.00001.
        {&US, 0.1L + 0.2L, ffGeneral, 15, 0, "0.3"},
        {&US, 1.0L / 3, ffGeneral, 15, 0, "0.333333333333333"},
        {&US, 123456789012345.0L, ffGeneral, 15, 0, "123456789012345"},
        {&US, 1234567890123456.0L, ffGeneral, 15, 0, "1.23456789012346E15"},
        {&US, 1e15L, ffGeneral, 15, 0, "1E15"},
        {&US, 0.0001L, ffGeneral, 15, 0, "0.0001"},
        {&US, 0.00001234L, ffGeneral, 15, 0, "0.00001234"},
        {&US, 0.000001234L, ffGeneral, 15, 0, "1.234E-6"},
        {&US, 0.000001234L, ffGeneral, 15, 2, "1.234E-06"},
        {&US, -2.5L, ffGeneral, 15, 0, "-2.5"},
        {&US, 100, ffGeneral, 15, 0, "100"},
        {&US, -0.0L, ffGeneral, 15, 0, "0"},
        {&US, 0.025L, ffGeneral, 15, 0, "0.025"},
        {&US, 9.9999999999999999L, ffGeneral, 15, 0, "10"},
        {&DE, 1234.5L, ffGeneral, 15, 0, "1234,5"},
        {&RU, 1.5e-7L, ffGeneral, 15, 0, "1,5E-7"},
        {&US, 2.5L, ffGeneral, 1, 0, "3"},
        {&US, 25, ffGeneral, 1, 0, "3E1"},
    };
    // The expected text goes into the trace so a failure shows which case it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Nbsp turns each "_" in RU's expected texts into the no-break space its settings group
        // digits with.
        EXPECT_EQ(FloatToStrF(c.value, c.kind, c.precision, c.digits, *c.format), Nbsp(c.expected));
    }
}

// A total of a large register: every digit down to the cent, rounded once, halves away from
// zero, whatever precision the caller asks for.
TEST(Conversions, CurrencyTextsShowEveryAmountToTheCent)
{
    // Each value is written with both US and DE settings, so the parentheses, the suffix symbol
    // and both kinds of separator are checked at every size.
    const struct {
        long double value;
        const char* us;
        const char* de;
    } cases[] = {
        {12345678.90L, "$12,345,678.90", "12.345.678,90 €"},                              // 10 digits
        {-123456789.015L, "($123,456,789.02)", "-123.456.789,02 €"},                      // 11, half
        {1234567890.125L, "$1,234,567,890.13", "1.234.567.890,13 €"},                     // 12, half
        {23623827080.34L, "$23,623,827,080.34", "23.623.827.080,34 €"},                   // 13
        {-23623827080.345L, "($23,623,827,080.35)", "-23.623.827.080,35 €"},              // 13, half
        {123456789012.344L, "$123,456,789,012.34", "123.456.789.012,34 €"},               // 14
        {-9999999999999.995L, "($10,000,000,000,000.00)", "-10.000.000.000.000,00 €"},    // 15, half
        {12345678901234.56L, "$12,345,678,901,234.56", "12.345.678.901.234,56 €"},        // 16
        {-12345678901234.565L, "($12,345,678,901,234.57)", "-12.345.678.901.234,57 €"},   // 16, half
        {123456789012345.67L, "$123,456,789,012,345.67", "123.456.789.012.345,67 €"},     // 17
        {-123456789012345.675L, "($123,456,789,012,345.68)", "-123.456.789.012.345,68 €"}, // 17, half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        // Worked example: -9999999999999.995 rounds its half away from zero to ten trillion, which
        // adds a digit and a thousands group.
        EXPECT_EQ(CurrToStr(c.value, US), c.us);
        EXPECT_EQ(CurrToStr(c.value, DE), Nbsp(c.de));
        // Precision 12 is below the digit count of most of these cases, yet the text must match
        // CurrToStr's to the cent.
        EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffCurrency, 12, 2, US), c.us);
    }
}

// Counts in messages follow the user's digit grouping.
TEST(Conversions, CountToStrGroupsTheDigitsAsTheUserDoes)
{
    // Grouping comes from the settings: 16384 gets a comma in US and a dot in DE.
    EXPECT_EQ(CountToStr(16384, US), "16,384");
    EXPECT_EQ(CountToStr(16384, DE), "16.384");
    // RU groups with a no-break space, which Nbsp puts in place of "_".
    EXPECT_EQ(CountToStr(268435456, RU), Nbsp("268_435_456"));
    // Three digits form a single group, so no separator is added.
    EXPECT_EQ(CountToStr(999, DE), "999");
}

TEST(Conversions, ShortcutsAndValuesThatAreNotNumbers)
{
    // FloatToStr uses the decimal sign of the settings but adds no thousands separators.
    EXPECT_EQ(FloatToStr(1234.5, DE), "1234,5");
    EXPECT_EQ(FloatToStr(0.1, US), "0.1");
    // Currency rounds to two decimals: -1234.567 gives "-1.234,57 €".
    EXPECT_EQ(CurrToStr(-1234.567L, DE), "-1.234,57 €");
    EXPECT_EQ(CurrToStr(1234.567L, US), "$1,234.57");
    // Values that are not numbers print as NAN, INF or -INF, ignoring the currency form.
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN(), US), "NAN");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity(), US), "INF");
    EXPECT_EQ(CurrToStr(-std::numeric_limits<double>::infinity(), US), "-INF");
}

TEST(Conversions, EveryNegativeCurrencyForm)
{
    // NegCurrFormat 0 to 15 picks where the sign or parentheses, the symbol and a space go;
    // CurrencyFormat 0 to 3 picks the placement for positive amounts.
    const char* expected[16] = {
        "($1.50)", "-$1.50", "$-1.50", "$1.50-", "(1.50$)", "-1.50$", "1.50-$", "1.50$-",
        "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)",
    };
    const char* positive[4] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
    // A copy, so that changing the forms leaves US as it is for the other tests.
    FormatSettings f = US;
    for (int i = 0; i < 16; ++i) {
        f.NegCurrFormat = i;
        EXPECT_EQ(CurrToStr(-1.5, f), expected[i]);
    }
    for (int i = 0; i < 4; ++i) {
        f.CurrencyFormat = i;
        EXPECT_EQ(CurrToStr(1.5, f), positive[i]);
    }
}

TEST(Conversions, TryStrToDateTakesTheWholeTextInTheShortDateOrder)
{
    // Two-digit years fall into the window of 100 years starting 50 years back: 1981 to 2080
    // in 2031; a date without a year is in the current one.
    const TFixedToday today(QDate(2031, 6, 15));
    const struct {
        const FormatSettings* format;
        QString text;
        double expected;
    } cases[] = {
        {&US, "3/15/2024", EncodeDate(2024, 3, 15)},
        {&US, "03/05/2024", EncodeDate(2024, 3, 5)},
        {&US, " 3/15/2024 ", EncodeDate(2024, 3, 15)},
        {&US, "2/29/2024", EncodeDate(2024, 2, 29)},
        {&US, "3/15/24", EncodeDate(2024, 3, 15)},
        {&US, "1/1/81", EncodeDate(1981, 1, 1)},
        {&US, "12/31/80", EncodeDate(2080, 12, 31)},
        {&US, "3/15", EncodeDate(2031, 3, 15)},
        {&US, "3/15/0024", EncodeDate(24, 3, 15)},    // more than two digits: as written
        {&US, "15/3/2024", Bad},       {&US, "2/29/2023", Bad},     {&US, "0/1/2024", Bad},
        {&US, "3-15-2024", Bad},       {&US, "3/15/2024 10:00", Bad},
        {&US, "", Bad},                {&US, "3/15/2024/1", Bad},   {&US, "3//2024", Bad},
        {&US, "12345/1/1", Bad},       {&US, "2024", Bad},          {&US, "3 /15/2024", Bad},
        {&US, "3/15/", Bad},           {&US, "-3/15/2024", Bad},    {&US, "3/15/2024x", Bad},
        {&DE, "15.03.2024", EncodeDate(2024, 3, 15)},
        {&DE, "1.3.24", EncodeDate(2024, 3, 1)},
        {&DE, "01.03.2024", EncodeDate(2024, 3, 1)},
        {&DE, "31.04.2024", Bad},      {&DE, "3/15/2024", Bad},     {&DE, "15.03.", Bad},
        {&RU, "29.02.2000", EncodeDate(2000, 2, 29)},
        {&RU, "29.02.1900", Bad},      {&RU, "_", Bad},
        {&ISO, "2024-03-15", EncodeDate(2024, 3, 15)},
        {&ISO, "03-15", EncodeDate(2031, 3, 15)},
        {&ISO, "15.03.2024", Bad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TDateTime value = -999;
        // Nbsp runs here too, so RU's "_" case checks that a lone no-break space is refused.
        const bool ok = TryStrToDate(Nbsp(c.text.toUtf8().constData()), *c.format, value);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok);
        } else {
            EXPECT_TRUE(ok);
            // Date serials are whole numbers, so an exact comparison is used.
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(Conversions, TryStrToDateTimeKeepsTheTimeOfDay)
{
    // Each expected value is this day's serial plus a time fraction. "12:00 AM" adds nothing,
    // "12:30 PM" adds half a day and a bit, and "13:00 PM" is refused.
    const TDateTime day = EncodeDate(2024, 3, 15);
    const struct {
        const FormatSettings* format;
        const char* text;
        double expected;
    } cases[] = {
        {&US, "3/15/2024", day},
        {&US, "3/15/2024 ", day},
        {&US, "3/15/2024 2:05 PM", day + EncodeTime(14, 5, 0)},
        {&US, "3/15/2024  2:05:30pm", day + EncodeTime(14, 5, 30)},
        {&US, "3/15/2024 14:05:30", day + EncodeTime(14, 5, 30)},
        {&US, "3/15/2024 12:00 AM", day},
        {&US, "3/15/2024 PM 2:05", day + EncodeTime(14, 5, 0)},
        {&US, "3/15/2024 PM 2:05 PM", Bad},
        {&US, "3/15/2024 12:30 PM", day + EncodeTime(12, 30, 0)},
        {&US, "3/15/2024 0:00:00", day},
        {&US, "3/15/2024 13:00 PM", Bad},   {&US, "3/15/2024 24:00", Bad},
        {&US, "3/15/2024 10:60", Bad},      {&US, "3/15/202410:00", Bad},
        {&US, "3/15/2024 10", Bad},         {&US, "3/15/2024 10:", Bad},
        {&US, "3/15/2024 x", Bad},          {&US, "10:00", Bad},
        {&US, "3/15/2024 10:00 XM", Bad},   {&US, "3/15/2024 10:00:00:00", Bad},
        {&DE, "15.03.2024 08:30:00", day + EncodeTime(8, 30, 0)},
        {&DE, "15.03.2024 8:30", day + EncodeTime(8, 30, 0)},
        {&RU, "15.03.2024 23:59:59", day + EncodeTime(23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime value = -999;
        // No case here contains "_", so the text is converted without Nbsp.
        const bool ok = TryStrToDateTime(QString::fromUtf8(c.text), *c.format, value);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok);
        } else {
            EXPECT_TRUE(ok);
            // Adding a time fraction to a day serial rounds in binary, so a small tolerance is
            // allowed.
            EXPECT_NEAR(value, c.expected, 1e-9);
        }
    }
}

TEST(Conversions, DateAndTimeTexts)
{
    const TDateTime day = EncodeDate(2024, 3, 5);
    const TDateTime afternoon = day + EncodeTime(14, 5, 9);
    const TDateTime morning = day + EncodeTime(9, 5, 0);
    FormatSettings named = US;
    // With "mmm" the month is written by its short name, and "yy" gives two digits: "05-Mar-24".
    named.ShortDateFormat = QStringLiteral("dd-mmm-yy");
    FormatSettings quoted = DE;
    // The quoted 'h' comes out as written, and am/pm gives a lower-case marker.
    quoted.LongTimeFormat = QStringLiteral("hh 'h' nn am/pm");
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {DateToStr(day, US), "3/5/2024"},
        {DateToStr(day, DE), "05.03.2024"},
        {DateToStr(day + 0.99, RU), "05.03.2024"},
        {DateToStr(day, named), "05-Mar-24"},
        {DateToStr(day, ISO), "2024-03-05"},
        {TimeToStr(afternoon, US), "2:05:09 PM"},
        {TimeToStr(day + EncodeTime(0, 5, 0), US), "12:05:00 AM"},
        {TimeToStr(afternoon, DE), "14:05:09"},
        {TimeToStr(morning, RU), "9:05:00"},
        {TimeToStr(morning, quoted), "09 h 05 am"},
        {DateTimeToStr(day, US), "3/5/2024"},
        {DateTimeToStr(afternoon, US), "3/5/2024 2:05:09 PM"},
        {DateTimeToStr(morning, RU), "05.03.2024 9:05:00"},
        {DateTimeToStr(day + EncodeTime(0, 0, 0, 1), DE), "05.03.2024 00:00:00"},
        {FormatDateTime(QStringLiteral("dd mmm yyyy"), day, US), "05 Mar 2024"},
        {FormatDateTime(QStringLiteral("yyyy mmm"), afternoon, US), "2024 Mar"},
        {FormatDateTime(QStringLiteral("yyyy"), day, DE), "2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}
