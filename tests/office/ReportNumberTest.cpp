// Cell texts that a spreadsheet takes as numbers: exactly the program's own number, amount
// and percentage texts in the user's regional settings, and nothing else.
#include "ReportNumber.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

const QString UsAmount = QStringLiteral("\"$\"#,##0.00;\"($\"#,##0.00\")\"");
const QString GermanAmount = QStringLiteral("#,##0.00\" €\";\"-\"#,##0.00\" €\"");
const QString RussianAmount = QStringLiteral("#,##0.00\" ₽\";\"-\"#,##0.00\" ₽\"");

TEST(NumberOfCellText, NumbersAmountsAndPercentagesAsTheProgramWritesThem)
{
    struct TCase {
        const char* Region;
        FormatSettings Format;
        QString Text;
        std::optional<ReportNumber> Number;
    };
    const FormatSettings us = TestFormats::UnitedStates();
    const FormatSettings germany = TestFormats::Germany();
    const FormatSettings russia = TestFormats::Russia();
    const TCase cases[] = {
        {"US", us, "3000", ReportNumber{3000, "0"}},
        {"US", us, "4001509.78", ReportNumber{4001509.78, "0.00"}},
        {"US", us, "-9495", ReportNumber{-9495, "0"}},
        {"US", us, "0.001", ReportNumber{0.001, "0.000"}},
        {"US", us, "$4,001,509.78", ReportNumber{4001509.78, UsAmount}},
        {"US", us, "$0.00", ReportNumber{0, UsAmount}},
        {"US", us, "($37,597.96)", ReportNumber{-37597.96, UsAmount}},
        {"US", us, "12.5%", ReportNumber{0.125, "#,##0.0%"}},
        {"US", us, "1,000.0%", ReportNumber{10, "#,##0.0%"}},
        {"US", us, "-3.0%", ReportNumber{-0.03, "#,##0.0%"}},
        {"Germany", germany, "3000,5", ReportNumber{3000.5, "0.0"}},
        {"Germany", germany, "1.035,75 €", ReportNumber{1035.75, GermanAmount}},
        {"Germany", germany, "-10,00 €", ReportNumber{-10, GermanAmount}},
        {"Germany", germany, "12,5%", ReportNumber{0.125, "#,##0.0%"}},
        {"Russia", russia, QStringLiteral("1\u00A0035,75 ₽"), ReportNumber{1035.75, RussianAmount}},
        // Texts that only look like numbers stay texts.
        {"US", us, "", std::nullopt},
        {"US", us, "007", std::nullopt},
        {"US", us, "+5", std::nullopt},
        {"US", us, " 5", std::nullopt},
        {"US", us, "-0", std::nullopt},
        {"US", us, "1E5", std::nullopt},
        {"US", us, "1.5E20", std::nullopt},
        {"US", us, "INF", std::nullopt},
        {"US", us, "12345678901234567890", std::nullopt},
        {"US", us, "1,035.75", std::nullopt},
        {"US", us, "$1,035.7", std::nullopt},
        {"US", us, "-$10.00", std::nullopt},
        {"US", us, "12.50%", std::nullopt},
        {"US", us, "∞", std::nullopt},
        {"US", us, "+∞", std::nullopt},
        {"US", us, "-1.0000E+007%", std::nullopt},
        {"US", us, "+$500.00 (+125.0%)", std::nullopt},
        {"US", us, "-9495 - 150", std::nullopt},
        {"US", us, "1/5/2024 - 2/27/2024", std::nullopt},
        {"US", us, "=1+1", std::nullopt},
        {"US", us, "@SUM(A1)", std::nullopt},
        {"Germany", germany, "3000.5", std::nullopt},
        {"Germany", germany, "$1,035.75", std::nullopt},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(test.Region) + " \"" + test.Text.toStdString() + "\"");
        const std::optional<ReportNumber> number = NumberOfCellText(test.Text, test.Format);
        ASSERT_EQ(number.has_value(), test.Number.has_value());
        if (!number)
            continue;
        EXPECT_DOUBLE_EQ(number->Value, test.Number->Value);
        EXPECT_EQ(number->Format, test.Number->Format);
    }
}

// A value rounded for display keeps its text's format and holds the value as computed, in the
// text's units; a text that is no number stays none.
TEST(ExactNumberOfCellText, HoldsTheValueBeforeRoundingInTheTextsFormat)
{
    struct TCase {
        FormatSettings Format;
        QString Text;
        double Exact;
        std::optional<ReportNumber> Number;
    };
    const FormatSettings us = TestFormats::UnitedStates();
    const TCase cases[] = {
        {us, "25.2%", 25.15085204, ReportNumber{0.2515085204, "#,##0.0%"}},
        {us, "$103.58", 103.575, ReportNumber{103.575, UsAmount}},
        {us, "21.5873015873016", 21.587301587301587, ReportNumber{21.587301587301587, "0.0000000000000"}},
        {TestFormats::Germany(), "12,5%", 12.4817, ReportNumber{0.124817, "#,##0.0%"}},
        // Not finite: the text's own number.
        {us, "12.5%", std::numeric_limits<double>::quiet_NaN(), ReportNumber{0.125, "#,##0.0%"}},
        {us, "+$5.00 (+2.0%)", 2.04, std::nullopt},
        {us, "+∞", 12345, std::nullopt},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Text.toStdString());
        const std::optional<ReportNumber> number = ExactNumberOfCellText(test.Text, test.Exact, test.Format);
        ASSERT_EQ(number.has_value(), test.Number.has_value());
        if (!number)
            continue;
        EXPECT_DOUBLE_EQ(number->Value, test.Number->Value);
        EXPECT_EQ(number->Format, test.Number->Format);
    }
}

}  // namespace
