#include "NumberFormat.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

namespace {

struct TNumberCase {
    const char* Format;
    double Value;
    const char* Expected;
};

void PrintTo(const TNumberCase& ACase, std::ostream* AOut)
{
    *AOut << '"' << ACase.Format << "\" " << ACase.Value;
}

TCellValue Number(double AValue)
{
    return {TCellKind::Number, AValue, QString()};
}

TCellValue Text(const QString& AText)
{
    return {TCellKind::String, 0, AText};
}

QString Show(const TCellValue& AValue, const QString& AFormat,
             const FormatSettings& ASettings = TestFormats::UnitedStates(), bool A1904 = false)
{
    return FormatCellValue(AValue, AFormat, A1904, ASettings);
}

class NumbersUnitedStates : public testing::TestWithParam<TNumberCase> {};

TEST_P(NumbersUnitedStates, ShowsTheValueAsASpreadsheetDoes)
{
    const TNumberCase& c = GetParam();
    EXPECT_EQ(Show(Number(c.Value), QString::fromUtf8(c.Format)), QString::fromUtf8(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(General, NumbersUnitedStates, testing::Values(
    TNumberCase{"General", 0, "0"},
    TNumberCase{"", 5, "5"},
    TNumberCase{"general", -1.5, "-1.5"},
    TNumberCase{"General", 0.1 + 0.2, "0.3"},
    TNumberCase{"General", 1234.5678901234, "1234.56789"},
    TNumberCase{"General", 12345678901, "12345678901"},
    TNumberCase{"General", 123456789012, "1.23457E+11"},
    TNumberCase{"General", 99999999999.9, "1E+11"},
    TNumberCase{"General", 1.0 / 3, "0.333333333"},
    TNumberCase{"General", 0.000123456789, "0.000123457"},
    TNumberCase{"General", 0.0000123, "1.23E-05"},
    TNumberCase{"General", -1e100, "-1E+100"},
    TNumberCase{"General\" kg\"", 5, "5 kg"}));

INSTANTIATE_TEST_SUITE_P(Placeholders, NumbersUnitedStates, testing::Values(
    TNumberCase{"0", 2.5, "3"},
    TNumberCase{"0", -2.5, "-3"},
    TNumberCase{"0.00", 1.005, "1.01"},
    TNumberCase{"0.00", 0.125, "0.13"},
    TNumberCase{"#,##0", 1234567, "1,234,567"},
    TNumberCase{"#,##0.00", -1234.5, "-1,234.50"},
    TNumberCase{"#,##0", 0, "0"},
    TNumberCase{"#", 0, ""},
    TNumberCase{"#.##", 0.5, ".5"},
    TNumberCase{"0.#", 1, "1."},
    TNumberCase{"0.0#", 1.5, "1.5"},
    TNumberCase{"000", 7, "007"},
    TNumberCase{"??.??", 1.5, " 1.5 "},
    TNumberCase{".00", 12.5, "12.50"},
    TNumberCase{"000-00-0000", 123456789, "123-45-6789"},
    TNumberCase{"0 \"items\"", 3, "3 items"},
    TNumberCase{"0.00000000000000000000", 0.1, "0.10000000000000000000"},
    TNumberCase{"#,##0", 1e20, "100,000,000,000,000,000,000"}));

INSTANTIATE_TEST_SUITE_P(ScalingPercentScientific, NumbersUnitedStates, testing::Values(
    TNumberCase{"0,", 1234567, "1235"},
    TNumberCase{"#,##0,,\"M\"", 1234567890, "1,235M"},
    TNumberCase{"0.0,,", 1234567, "1.2"},
    TNumberCase{"0%", 0.256, "26%"},
    TNumberCase{"0.00%", -0.0123, "-1.23%"},
    TNumberCase{"0.00E+00", 12345, "1.23E+04"},
    TNumberCase{"0.00E+00", 0.000123, "1.23E-04"},
    TNumberCase{"0.00E+00", 0, "0.00E+00"},
    TNumberCase{"0.00E+00", 9.999, "1.00E+01"},
    TNumberCase{"##0.0E+0", 12345, "12.3E+3"},
    TNumberCase{"0.0E-0", 12345, "1.2E4"}));

INSTANTIATE_TEST_SUITE_P(LiteralsAndTags, NumbersUnitedStates, testing::Values(
    TNumberCase{"\"$\"#,##0.00", 1234.5, "$1,234.50"},
    TNumberCase{"\"$\"#,##0.00", -1234.5, "-$1,234.50"},
    TNumberCase{"[$€-407] #,##0.00", 1234.5, "€ 1,234.50"},
    TNumberCase{"#,##0.00 [$€-407]", -5, "-5.00 €"},
    TNumberCase{"[$USD] 0", 5, "USD 5"},
    TNumberCase{"[$-409]#,##0", 1000, "1,000"},
    TNumberCase{"\\$0\\!", 5, "$5!"},
    TNumberCase{"* #,##0", 5, "5"},
    TNumberCase{"0\"", 5, "5"},
    TNumberCase{"[Color10]0.0", 2, "2.0"}));

INSTANTIATE_TEST_SUITE_P(SectionsAndConditions, NumbersUnitedStates, testing::Values(
    TNumberCase{"0_);(0)", 5, "5 "},
    TNumberCase{"0_);[Red](0)", -5, "(5)"},
    TNumberCase{"0;-0;\"zero\"", 0, "zero"},
    TNumberCase{"0;-0;;@", 0, ""},
    TNumberCase{"0.00;\"neg\"", -1, "neg"},
    TNumberCase{"0;", -1, ""},
    TNumberCase{"[Blue]0;[Red]-0", -3, "-3"},
    TNumberCase{"[>100]\"big\";[<=100]0", 150, "big"},
    TNumberCase{"[>100]\"big\";[<=100]0", 50, "50"},
    TNumberCase{"[>=1000]#,##0,\"K\";0", 12345, "12K"},
    TNumberCase{"[>=1000]#,##0,\"K\";0", -999, "-999"},
    TNumberCase{"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)", -1234.5, " (1,234.50)"},
    TNumberCase{"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)", 0, " -   "},
    TNumberCase{"@", 5, "5"}));

INSTANTIATE_TEST_SUITE_P(Fractions, NumbersUnitedStates, testing::Values(
    TNumberCase{"# ?/?", 1.5, "1 1/2"},
    TNumberCase{"# ?/?", 0.75, " 3/4"},
    TNumberCase{"# ?\?/??", 3.14159265, "3 14/99"},
    TNumberCase{"# ?/?", 2, "2    "},
    TNumberCase{"?/?", 1.5, "3/2"},
    TNumberCase{"# ?/8", 0.3, " 2/8"},
    // Continued fractions whose next step leaves 64 bits (a fuzzing finding).
    TNumberCase{"?/0000", 493050.0439453125, "504883245/1024"}));

INSTANTIATE_TEST_SUITE_P(DatesAndTimes, NumbersUnitedStates, testing::Values(
    TNumberCase{"yyyy-mm-dd", 45366, "2024-03-15"},
    TNumberCase{"d/m/yy", 45366, "15/3/24"},
    TNumberCase{"dddd, mmmm d, yyyy", 45366, "Friday, March 15, 2024"},
    TNumberCase{"ddd mmm", 45366, "Fri Mar"},
    TNumberCase{"mmmmm", 45366, "M"},
    TNumberCase{"yyyy-mm-dd hh:mm:ss", 45366.5, "2024-03-15 12:00:00"},
    TNumberCase{"h:mm AM/PM", 0.75, "6:00 PM"},
    TNumberCase{"h:mm AM/PM", 0, "12:00 AM"},
    TNumberCase{"hh:mm a/p", 0.25, "06:00 a"},
    TNumberCase{"h:mm:ss.00", 0.5 + 1.5 / 86400, "12:00:01.50"},
    TNumberCase{"mm:ss", 0.5 + 90.0 / 86400, "01:30"},
    TNumberCase{"mmss.0", 0.5 + 75.3 / 86400, "0115.3"},
    TNumberCase{"h:mm:ss", 0.99999999, "0:00:00"},
    TNumberCase{"[h]:mm:ss", 1.5, "36:00:00"},
    TNumberCase{"[mm]:ss", 1.0 / 48, "30:00"},
    TNumberCase{"[ss]", 0.01, "864"},
    TNumberCase{"yyyy-mm-dd", 0, "1900-01-00"},
    TNumberCase{"yyyy-mm-dd", 1, "1900-01-01"},
    TNumberCase{"dddd", 1, "Sunday"},
    TNumberCase{"yyyy-mm-dd", 59, "1900-02-28"},
    TNumberCase{"yyyy-mm-dd", 60, "1900-02-29"},
    TNumberCase{"yyyy-mm-dd", 61, "1900-03-01"},
    TNumberCase{"yyyy-mm-dd", 2958465, "9999-12-31"},
    TNumberCase{"yyyy-mm-dd", 2958466, "2958466"},
    TNumberCase{"yyyy-mm-dd", -1, "-1"},
    TNumberCase{"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", 45366, "Friday, March 15, 2024"},
    TNumberCase{"[$-F800]", 45366, "Friday, March 15, 2024"},
    TNumberCase{"[$-409]mmm-yy", 45366, "Mar-24"},
    TNumberCase{"yyyy\"年\"m\"月\"d\"日\"", 45366, "2024年3月15日"},
    TNumberCase{"m/d/yyyy", 60, "2/29/1900"}));

TEST(NumberFormat, UsesTheRegionalSeparators)
{
    const FormatSettings germany = TestFormats::Germany();
    EXPECT_EQ(Show(Number(1234.5), "#,##0.00", germany), "1.234,50");
    EXPECT_EQ(Show(Number(1.5), "General", germany), "1,5");
    EXPECT_EQ(Show(Number(12345), "0.00E+00", germany), "1,23E+04");
    EXPECT_EQ(Show(Number(0.5 + 1.5 / 86400), "h:mm:ss.0", germany), "12:00:01,5");
    EXPECT_EQ(Show(Number(1234567), "#,##0", TestFormats::Russia()),
              QStringLiteral("1\u00A0234\u00A0567"));
}

TEST(NumberFormat, ShortDateFollowsTheUserSettings)
{
    const FormatSettings germany = TestFormats::Germany();
    EXPECT_EQ(Show(Number(45366), BuiltInNumberFormat(14), germany), "15.03.2024");
    EXPECT_EQ(Show(Number(45366.5), BuiltInNumberFormat(22), germany), "15.03.2024 12:00");
    EXPECT_EQ(Show(Number(45366), BuiltInNumberFormat(14)), "3/15/2024");
    // A custom date pattern stays as written.
    EXPECT_EQ(Show(Number(45366), "dd/mm/yyyy", germany), "15/03/2024");
}

TEST(NumberFormat, Dates1904CountFromTheFirstOfJanuary1904)
{
    const FormatSettings us = TestFormats::UnitedStates();
    EXPECT_EQ(Show(Number(0), "yyyy-mm-dd", us, true), "1904-01-01");
    EXPECT_EQ(Show(Number(43904), "yyyy-mm-dd", us, true), "2024-03-15");
    EXPECT_EQ(Show(Number(1.25), "d h:mm", us, true), "2 6:00");
    // Durations do not move with the calendar.
    EXPECT_EQ(Show(Number(1.5), "[h]:mm", us, true), "36:00");
    EXPECT_EQ(Show(Number(-1), "yyyy-mm-dd", us, true), "-1");
}

TEST(NumberFormat, TextBooleansAndErrors)
{
    EXPECT_EQ(Show(Text("abc"), "@"), "abc");
    EXPECT_EQ(Show(Text("Bob"), "\"Name: \"@"), "Name: Bob");
    EXPECT_EQ(Show(Text("x"), "0;0;0;\"[\"@\"]\""), "[x]");
    EXPECT_EQ(Show(Text("x"), "0.00;@"), "x");
    EXPECT_EQ(Show(Text("abc"), "0.00"), "abc");
    EXPECT_EQ(Show(Text("abc"), "0;0;0;"), "");
    EXPECT_EQ(Show(Text("abc"), "yyyy-mm-dd"), "abc");
    EXPECT_EQ(Show({TCellKind::Boolean, 1, {}}, "0.00"), "TRUE");
    EXPECT_EQ(Show({TCellKind::Boolean, 0, {}}, "General"), "FALSE");
    EXPECT_EQ(Show({TCellKind::Error, 0, "#DIV/0!"}, "0.00"), "#DIV/0!");
    EXPECT_EQ(Show({}, "0.00"), "");
}

TEST(NumberFormat, DateTestLooksAtTheFirstSectionsCodes)
{
    for (const char* format : {"m/d/yyyy", "d-mmm-yy", "h:mm", "[h]:mm:ss", "mm:ss", "yyyy",
                               "[$-F800]dddd, mmmm dd, yyyy", "[Red]dd/mm/yyyy", "e",
                               "[$-409]h:mm AM/PM", "ss.0", "yyyy;0"})
        EXPECT_TRUE(FormatShowsDateOrTime(format)) << format;
    for (const char* format : {"General", "", "0.00", "#,##0", "\"d\"0", "0\\d", "[Red]0.00", "@",
                               "0.00E+00", "[$€-407]#,##0.00", "_(* #,##0_)", "0;yyyy",
                               "# ?/?", "0 \"days\""})
        EXPECT_FALSE(FormatShowsDateOrTime(QString::fromUtf8(format))) << format;
}

TEST(NumberFormat, BuiltInFormats)
{
    EXPECT_EQ(BuiltInNumberFormat(0), "General");
    EXPECT_EQ(BuiltInNumberFormat(4), "#,##0.00");
    EXPECT_EQ(BuiltInNumberFormat(14), "m/d/yyyy");
    EXPECT_EQ(BuiltInNumberFormat(22), "m/d/yyyy h:mm");
    EXPECT_EQ(BuiltInNumberFormat(49), "@");
    EXPECT_EQ(BuiltInNumberFormat(50), "General");
    EXPECT_EQ(BuiltInNumberFormat(-1), "General");
    for (int id = 0; id < 50; ++id) {
        const bool date = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47);
        EXPECT_EQ(FormatShowsDateOrTime(BuiltInNumberFormat(id)), date) << id;
    }
    EXPECT_EQ(Show(Number(-1234.5), BuiltInNumberFormat(8)), "($1,234.50)");
    EXPECT_EQ(Show(Number(1234.5), BuiltInNumberFormat(44)), " $1,234.50 ");
}

}  // namespace
