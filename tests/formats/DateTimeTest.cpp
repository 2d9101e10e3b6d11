/*
 * Tests the day-serial calendar of DateTime.h. A TDateTime counts whole days from day 0 and keeps
 * the time of day as the fraction. Two helpers wrap EncodeDate and DecodeDate so cases can be
 * written as year, month and day. The tests cover the serials of known dates, refused dates and
 * times, round trips to the millisecond, IncMonth, ISO weeks, starts of periods, whole-day ranges,
 * values far outside the calendar, and the settable Today with its Qt conversions.
 */
#include "DateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CivilDate {
    int year, month, day;
};

TDateTime Date(CivilDate ADate)
{
    return EncodeDate(ADate.year, ADate.month, ADate.day);
}

void ExpectDate(TDateTime AValue, CivilDate AExpected)
{
    // Zeroed first, so a decode that wrote nothing would fail the comparisons.
    int y = 0, m = 0, d = 0;
    DecodeDate(AValue, y, m, d);
    EXPECT_EQ(y, AExpected.year);
    EXPECT_EQ(m, AExpected.month);
    EXPECT_EQ(d, AExpected.day);
}

}  // namespace

TEST(DateTime, SerialNumbersMatchTheEpoch)
{
    const struct {
        CivilDate date;
        double serial;
    } cases[] = {
        {{1899, 12, 30}, 0},     {{1899, 12, 31}, 1},     {{1900, 1, 1}, 2},
        {{1900, 3, 1}, 61},      {{2000, 2, 29}, 36585},  {{2024, 1, 1}, 45292},
        {{1, 1, 1}, -693593},    {{9999, 12, 31}, 2958465},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(Date(c.date), c.serial);
        // The serial itself is decoded back, so each case checks both directions.
        ExpectDate(c.serial, c.date);
    }
}

TEST(DateTime, RejectsDatesAndTimesThatDoNotExist)
{
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, value));
    // 1900 is not a leap year and 2000 is, which follows the century rule.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
    EXPECT_FALSE(TryEncodeDate(2024, 4, 31, value));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
    EXPECT_FALSE(TryEncodeTime(12, 60, 0, 0, value));
    // The Try forms return false, while EncodeDate and EncodeTime throw std::range_error for the
    // same input.
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::range_error);
    EXPECT_THROW(EncodeTime(0, 0, 60), std::range_error);
}

TEST(DateTime, TimeOfDayRoundTripsToTheMillisecond)
{
    // 23:59:59.999 adds just under a whole day, so the decode must not round it up into the next
    // day.
    const TDateTime value = Date({2024, 3, 15}) + EncodeTime(23, 59, 59, 999);
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(value, h, n, s, ms);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(n, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(ms, 999);
    ExpectDate(value, {2024, 3, 15});
    EXPECT_EQ(DateOf(value), Date({2024, 3, 15}));
    EXPECT_NEAR(TimeOf(value), EncodeTime(23, 59, 59, 999), 1e-9);
    // 12 hours before day 0 belongs to day 0 counted towards zero, as negative dates do.
    DecodeTime(-0.5, h, n, s, ms);
    EXPECT_EQ(h, 12);
}

TEST(DateTime, IncMonthClipsTheDayAndKeepsTheTime)
{
    const struct {
        CivilDate from;
        int months;
        CivilDate to;
    } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},   {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 3, 31}, -1, {2024, 2, 29}},  {{2024, 5, 31}, 1, {2024, 6, 30}},
        {{2024, 12, 15}, 1, {2025, 1, 15}},  {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},  {{2024, 2, 29}, 48, {2028, 2, 29}},
        {{2024, 8, 31}, -18, {2023, 2, 28}}, {{2024, 6, 10}, 0, {2024, 6, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months);
        // Adding 0.75, six in the evening, shows IncMonth moves only the date. 31 January plus one
        // month clips to 29 February in 2024 and to 28 February in 2023.
        const TDateTime result = IncMonth(Date(c.from) + 0.75, c.months);
        ExpectDate(result, c.to);
        EXPECT_NEAR(TimeOf(result), 0.75, 1e-9);
    }
}

TEST(DateTime, IsoWeekNumbersAtYearEnds)
{
    const struct {
        CivilDate date;
        int week;
    } cases[] = {
        {{2021, 1, 3}, 53},  // Sunday: still the last week of 2020
        {{2021, 1, 4}, 1},   {{2020, 12, 31}, 53}, {{2024, 12, 30}, 1},  // Monday of 2025's week 1
        {{2025, 12, 29}, 1}, {{2026, 1, 1}, 1},    {{2027, 1, 1}, 53},  {{2024, 1, 1}, 1},
        {{2023, 1, 1}, 52},  {{2024, 6, 15}, 24},  {{2015, 12, 31}, 53}, {{2016, 1, 3}, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << '-' << c.date.month << '-' << c.date.day);
        // Half a day is added to check that the time of day does not change the week.
        EXPECT_EQ(WeekOfTheYear(Date(c.date) + 0.5), c.week);
    }
}

TEST(DateTime, StartsOfWeekMonthAndYearDropTheTime)
{
    // A Sunday at 0.9 of a day: its week starts on the Monday before, which lies in the previous
    // month.
    const TDateTime sunday = Date({2024, 3, 3}) + 0.9;
    ExpectDate(StartOfTheWeek(sunday), {2024, 2, 26});
    EXPECT_EQ(TimeOf(StartOfTheWeek(sunday)), 0);
    const TDateTime monday = Date({2024, 2, 26}) + 0.1;
    EXPECT_EQ(StartOfTheWeek(monday), Date({2024, 2, 26}));
    // Monday is 1 and Sunday is 7.
    EXPECT_EQ(DayOfTheWeek(monday), 1);
    EXPECT_EQ(DayOfTheWeek(sunday), 7);
    EXPECT_EQ(StartOfTheMonth(Date({2024, 2, 29}) + 0.5), Date({2024, 2, 1}));
    EXPECT_EQ(StartOfTheYear(Date({2024, 12, 31}) + 0.5), Date({2024, 1, 1}));
    EXPECT_EQ(YearOf(Date({2024, 12, 31})), 2024);
    EXPECT_EQ(MonthOf(Date({2024, 12, 31})), 12);
    EXPECT_EQ(DayOf(Date({2024, 12, 31})), 31);
}

TEST(DateTime, DateInRangeComparesWholeDaysBothEndsIncluded)
{
    // The bounds carry times of 18:00 and 06:00, but days are compared whole. Midnight on the
    // first day and 23:45 on the last are therefore inside the range.
    const TDateTime from = Date({2024, 3, 1}) + 0.75;
    const TDateTime to = Date({2024, 3, 31}) + 0.25;
    EXPECT_TRUE(DateInRangeByDay(Date({2024, 3, 1}), from, to));
    EXPECT_TRUE(DateInRangeByDay(Date({2024, 3, 31}) + 0.99, from, to));
    EXPECT_FALSE(DateInRangeByDay(Date({2024, 2, 29}) + 0.99, from, to));
    EXPECT_FALSE(DateInRangeByDay(Date({2024, 4, 1}), from, to));
    // With the bounds swapped, even a day between them is outside.
    EXPECT_FALSE(DateInRangeByDay(Date({2024, 3, 15}), to, from));
}

TEST(DateTime, ValuesOutsideTheCalendarDoNotCrash)
{
    // -700000.5 lies before year 1, whose first day is -693593. The only check is the week number;
    // the other calls just have to return.
    for (const double value : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -700000.5}) {
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        DecodeDate(value, y, m, d);
        DecodeTime(value, h, n, s, ms);
        EXPECT_GE(WeekOfTheYear(value), 1);
        QDateTimeFromDateTime(value);
        StartOfTheWeek(value);
        StartOfTheYear(value);
    }
}

TEST(DateTime, TodayAndQtBridgesAgree)
{
    // Without an override, Today is the current date from Qt with no time part.
    EXPECT_EQ(Today(), DateFromQDate(QDate::currentDate()));
    EXPECT_EQ(TimeOf(Today()), 0);
    SetToday(QDate(2031, 6, 15));
    EXPECT_EQ(Today(), Date({2031, 6, 15}));
    // A null QDate removes the override, and Today follows the real date again.
    SetToday(QDate());
    EXPECT_EQ(Today(), DateFromQDate(QDate::currentDate()));
    EXPECT_EQ(QDateFromDate(Date({2024, 2, 29})), QDate(2024, 2, 29));
    // Half a day past midnight is noon.
    EXPECT_EQ(QDateTimeFromDateTime(Date({2024, 2, 29}) + 0.5),
              QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
}
