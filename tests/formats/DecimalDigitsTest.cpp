/*
 * Checks DecimalDigits::Round and RoundFixed against a reference built from printf. For each test
 * value and each count of significant digits up to MaxDecimalDigits, the digit string and decimal
 * exponent must match what Classic derives from 18 printed digits. Values supplies fixed edge
 * cases plus random numbers from a fixed seed, so every run tests the same doubles.
 */
#include "DecimalDigits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The digits the classic run-time library gives: 18 significant digits from printf, rounded
// half away from zero at AKeep digits (none when AKeep is below zero), trailing zeros dropped.
std::string Classic(double AValue, int AKeep, int& AExponent)
{
    char text[48];
    // "%.17Le" prints one digit before the point and 17 after, 18 in all; fabs drops the sign, so
    // only the size is rounded.
    std::snprintf(text, sizeof text, "%.17Le", std::fabs((long double)AValue));
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    // printf's exponent belongs to the d.ddd form; adding 1 gives the exponent of the 0.ddd form,
    // so 1234.5 gives 4.
    AExponent = std::atoi(p + 1) + 1;
    if (AKeep < int(digits.size())) {
        // The first dropped digit alone decides, so halves round away from zero on the printed
        // digits rather than on the exact binary value.
        const bool up = AKeep >= 0 && digits[std::size_t(AKeep)] >= '5';
        digits.resize(std::size_t(std::max(AKeep, 0)));
        if (up) {
            int i = int(digits.size()) - 1;
            // A round-up turns trailing nines into zeros and carries into the first digit that is
            // not a nine.
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[std::size_t(i)];
            } else {
                // All digits were nines, so the result is a 1 followed by zeros and the exponent
                // grows by one. 0.7 kept to no digits gives "1" with exponent 1, that is 1.
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                if (digits.empty())
                    digits = "1";
                ++AExponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // When no digit is left, for zero or when everything was dropped, the exponent is set to 0;
    // the tests compare exponents only when digits remain.
    if (digits.empty())
        AExponent = 0;
    return digits;
}

std::string Digits(const DecimalDigits& ADigits)
{
    // The digits are a character array with a separate count.
    return std::string(ADigits.digits, std::size_t(ADigits.count));
}

// Amounts as registers hold them, halves at every digit, values next to powers of ten and to
// the range's ends, and doubles of any bits.
std::vector<double> Values()
{
    std::vector<double> values{0.125, 2.675, 1.005, 1.015, 0.5, 1e15, 999999999999999.9, 9.9999999999999995,
                               0.1, 0.3, 1.0 / 3, 2.0 / 3, 1e22, 1e23, 123456789012345678.0, DBL_MAX, DBL_MIN,
                               5e-324, 1e-310, 0.0, -0.0, 1e-5, 9.99999999999999e-5};
    // A fixed seed, so a failure repeats on the next run.
    std::mt19937_64 random(20240531);
    for (int i = 0; i < 4000; ++i) {
        // Whole cents within about five million either way, as register totals hold them.
        values.push_back(double(std::int64_t(random() % 1000000000) - 500000000) / 100.0);
        // Fifty-three random bits scaled by a power of two from -150 to 49, which reaches tiny and
        // large magnitudes.
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 200) - 150));
        const int power = int(random() % 40) - 20;
        // Values just below a power of ten, where rounding most often carries into a new digit.
        values.push_back(std::pow(10.0, power) * (1 - std::ldexp(double(random() % 64), -52)));
        std::uint64_t bits = random();
        double any;
        // Any 64 bits taken as a double; NaN and infinities are skipped because the rounding is
        // only defined for finite values.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    return values;
}

TEST(DecimalDigits, DoublesRoundAsTheirEighteenPrintedDigits)
{
    for (const double value : Values()) {
        for (int significant = 1; significant <= MaxDecimalDigits; ++significant) {
            int exponent = 0;
            const std::string expected = Classic(value, significant, exponent);
            const DecimalDigits digits = DecimalDigits::Round(value, significant);
            // ASSERT ends the test at the first mismatch, so one fault does not print thousands of
            // failures.
            ASSERT_EQ(Digits(digits), expected) << value << " to " << significant << " digits";
            if (!expected.empty()) {
                ASSERT_EQ(digits.exponent, exponent) << value << " to " << significant << " digits";
            }
        }
        for (const int decimals : {0, 1, 2, 4}) {
            // The precision of fixed forms, and the whole of a currency amount's digits.
            for (const int significant : {15, MaxDecimalDigits}) {
                int exponent = 0;
                // This first call only finds the value's decimal exponent.
                Classic(value, MaxDecimalDigits, exponent);
                // The kept digits are the integer digits plus the decimals, capped at the
                // precision. For 1234.5678 with 2 decimals that is 4 + 2 = 6, giving "123457".
                // When the sum is below zero, nothing is kept.
                const std::string expected = Classic(value, std::min(significant, exponent + decimals), exponent);
                const DecimalDigits digits = DecimalDigits::RoundFixed(value, significant, decimals);
                ASSERT_EQ(Digits(digits), expected) << value << " with " << decimals << " decimals";
                if (!expected.empty()) {
                    ASSERT_EQ(digits.exponent, exponent) << value << " with " << decimals << " decimals";
                }
            }
        }
    }
}

}  // namespace
