/*
 * Converts between TDateTime and calendar fields. TDateTime is a double that counts days from 30
 * December 1899, with the time of day as the fraction. Dates pass through a day count from 1
 * January 1970, computed by DaysFromCivil and CivilFromDays and shifted by DateDelta. Times pass
 * through SplitDateTime, which rounds to the millisecond before splitting, so the decoded day and
 * time agree. The week, month and year helpers build on these. Today reads the system date unless
 * SetToday has fixed one in an atomic shared by all threads.
 */
#include "DateTime.h"

#include <QDate>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;

// Days from 1 January 1970 to the given civil date (proleptic Gregorian calendar).
constexpr std::int64_t DaysFromCivil(std::int64_t AYear, unsigned AMonth, unsigned ADay)
{
    // The count treats March as the first month, so January and February belong to the previous
    // year and a leap day falls at that year's end.
    const std::int64_t y = AYear - (AMonth <= 2 ? 1 : 0);
    // Floor division by 400, so negative years land in the era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives (153*0+2)/5 = 0, and 1 January (index 10) gives
    // 1532/5 = 306.
    const unsigned doy = (153 * (AMonth + (AMonth > 2 ? -3 : 9)) + 2) / 5 + ADay - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970: y = 1969, era = 4, yoe = 369, doe = 135080, and 4*146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t ADays, int& AYear, int& AMonth, int& ADay)
{
    const std::int64_t z = ADays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    ADay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    AMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    AYear = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (AMonth <= 2 ? 1 : 0));
}

// Day 0 of TDateTime, 30 December 1899, counted from 1 January 1970.
constexpr std::int64_t DateDelta = DaysFromCivil(1899, 12, 30);

// The day number and the time of day in milliseconds, rounded to the millisecond.
// A negative date counts its day towards zero and its time of day as the absolute fraction.
struct DayAndTime {
    std::int64_t day;
    std::int64_t msec;
};

DayAndTime SplitDateTime(TDateTime ADate)
{
    // Far beyond the calendar's years 1..9999; only kept from overflowing.
    constexpr double DayLimit = 1e8;
    // NaN and infinities decode as day 0 at midnight.
    if (!std::isfinite(ADate))
        return {0, 0};
    // -1.25 gives total -108000000, day -1 (division truncates towards zero) and msec 21600000,
    // that is 06:00. 0.9999999999 rounds to day 1 at 0 ms, not 23:59:59.999.
    const std::int64_t total = std::llround(std::clamp(ADate, -DayLimit, DayLimit) * MSecsPerDay);
    return {total / MSecsPerDay, std::abs(total) % MSecsPerDay};
}

int FloorMod(std::int64_t AValue, int ADivisor)
{
    // Keeps the result in 0..ADivisor-1: -3 mod 7 gives 4.
    const int r = static_cast<int>(AValue % ADivisor);
    return r < 0 ? r + ADivisor : r;
}

TDateTime ReplaceTimeOfDay(TDateTime ADate, TDateTime AFrom)
{
    // Moves away from zero for a negative date, matching how SplitDateTime reads the fraction of
    // negative values.
    const double timeOfDay = std::fabs(AFrom - std::trunc(AFrom));
    return ADate < 0 ? ADate - timeOfDay : ADate + timeOfDay;
}

}  // namespace

bool IsLeapYear(int AYear)
{
    // 1900 is not a leap year; 2000 is.
    return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0);
}

int DaysInAMonth(int AYear, int AMonth)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An invalid month gives 0 days, so TryEncodeDate rejects every day in it.
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return AMonth == 2 && IsLeapYear(AYear) ? 29 : days[AMonth - 1];
}

TDateTime DateOf(TDateTime ADate)
{
    return std::trunc(ADate);
}

TDateTime TimeOf(TDateTime ADate)
{
    return std::fabs(ADate - std::trunc(ADate));
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AValue)
{
    if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1
        || ADay > DaysInAMonth(AYear, AMonth))
        return false;
    // 1 January 1900 encodes as 2, two days after day 0.
    AValue = static_cast<double>(DaysFromCivil(AYear, static_cast<unsigned>(AMonth),
                                               static_cast<unsigned>(ADay))
                                 - DateDelta);
    return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay)
{
    TDateTime result = 0;
    if (!TryEncodeDate(AYear, AMonth, ADay, result))
        throw std::range_error("Invalid date: " + std::to_string(AYear) + "-" + std::to_string(AMonth)
                               + "-" + std::to_string(ADay));
    return result;
}

bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond, TDateTime& AValue)
{
    if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59
        || AMillisecond < 0 || AMillisecond > 999)
        return false;
    // Counted in 64 bits; 23:59:59.999 gives 86399999 / 86400000, still below 1.
    const std::int64_t msec =
        ((static_cast<std::int64_t>(AHour) * 60 + AMinute) * 60 + ASecond) * 1000 + AMillisecond;
    AValue = static_cast<double>(msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond)
{
    TDateTime result = 0;
    if (!TryEncodeTime(AHour, AMinute, ASecond, AMillisecond, result))
        throw std::range_error("Invalid time: " + std::to_string(AHour) + ":" + std::to_string(AMinute)
                               + ":" + std::to_string(ASecond) + "." + std::to_string(AMillisecond));
    return result;
}

void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay)
{
    // DecodeDate and DecodeTime share SplitDateTime's rounding, so a value just short of midnight
    // decodes as the next day at 00:00.
    CivilFromDays(SplitDateTime(ADate).day + DateDelta, AYear, AMonth, ADay);
}

void DecodeTime(TDateTime ADate, int& AHour, int& AMinute, int& ASecond, int& AMillisecond)
{
    std::int64_t msec = SplitDateTime(ADate).msec;
    AMillisecond = static_cast<int>(msec % 1000);
    msec /= 1000;
    ASecond = static_cast<int>(msec % 60);
    msec /= 60;
    AMinute = static_cast<int>(msec % 60);
    AHour = static_cast<int>(msec / 60);
}

int YearOf(TDateTime ADate)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(ADate, y, m, d);
    return y;
}

int MonthOf(TDateTime ADate)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(ADate, y, m, d);
    return m;
}

int DayOf(TDateTime ADate)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(ADate, y, m, d);
    return d;
}

// Day 0 maps to (0 + 5) mod 7 + 1 = 6; day -1 maps through FloorMod to 5.
int DayOfTheWeek(TDateTime ADate)
{
    // Day 0, 30 December 1899, was a Saturday.
    return FloorMod(SplitDateTime(ADate).day + 5, 7) + 1;
}

bool DateInRangeByDay(TDateTime ADate, TDateTime AFrom, TDateTime ATo)
{
    const TDateTime day = DateOf(ADate);
    return day >= DateOf(AFrom) && day <= DateOf(ATo);
}

TDateTime IncMonth(TDateTime ADate, int AMonths)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(ADate, year, month, day);
    // Months are counted from year 0. 31 January 2024 plus 1 gives index 24289, year 2024, month
    // 2, and the day is clipped to 29.
    const std::int64_t monthIndex = static_cast<std::int64_t>(year) * 12 + (month - 1) + AMonths;
    // Floor division, so negative indices fall into the year below.
    year = static_cast<int>(monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
    month = FloorMod(monthIndex, 12) + 1;
    TDateTime result = 0;
    // Throws when the target year leaves 1..9999.
    if (!TryEncodeDate(year, month, std::min(day, DaysInAMonth(year, month)), result))
        throw std::range_error("Date out of range after adding " + std::to_string(AMonths)
                               + " months");
    return ReplaceTimeOfDay(result, ADate);
}

int WeekOfTheYear(TDateTime ADate)
{
    // The ISO week belongs to the year that holds its Thursday; week 1 holds 4 January.
    const std::int64_t day = SplitDateTime(ADate).day;
    // Steps back to Monday, then forward to Thursday. 1 January 2021, a Friday, gives Thursday 31
    // December 2020. That week counts in 2020 and gets 365 / 7 + 1 = 53.
    const std::int64_t thursday = day - (DayOfTheWeek(ADate) - 1) + 3;
    int year = 0, month = 0, dayOfMonth = 0;
    CivilFromDays(thursday + DateDelta, year, month, dayOfMonth);
    const std::int64_t firstOfYear = DaysFromCivil(year, 1, 1) - DateDelta;
    return static_cast<int>((thursday - firstOfYear) / 7 + 1);
}

TDateTime StartOfTheWeek(TDateTime ADate)
{
    // The value is a whole day count, so any time of day is dropped.
    return static_cast<double>(SplitDateTime(ADate).day - (DayOfTheWeek(ADate) - 1));
}

TDateTime StartOfTheMonth(TDateTime ADate)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(ADate, year, month, day);
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), 1) - DateDelta);
}

TDateTime StartOfTheYear(TDateTime ADate)
{
    return static_cast<double>(DaysFromCivil(YearOf(ADate), 1, 1) - DateDelta);
}

namespace {

// The Julian day that SetToday fixed, or NoFixedDay for the system clock.
constexpr qint64 NoFixedDay = std::numeric_limits<qint64>::min();
// The only state shared across threads; relaxed order suffices because nothing else is published
// with it.
std::atomic<qint64> FixedDay{NoFixedDay};

}  // namespace

TDateTime Today()
{
    const qint64 fixed = FixedDay.load(std::memory_order_relaxed);
    // A fixed day goes through QDate so that Today() takes the same path as the system date.
    return DateFromQDate(fixed == NoFixedDay ? QDate::currentDate() : QDate::fromJulianDay(fixed));
}

void SetToday(QDate ADate)
{
    // An invalid QDate stores NoFixedDay and returns to the system clock.
    FixedDay.store(ADate.isValid() ? ADate.toJulianDay() : NoFixedDay, std::memory_order_relaxed);
}

TDateTime DateFromQDate(QDate ADate)
{
    return static_cast<double>(DaysFromCivil(ADate.year(), static_cast<unsigned>(ADate.month()),
                                             static_cast<unsigned>(ADate.day()))
                               - DateDelta);
}

QDate QDateFromDate(TDateTime ADate)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(ADate, year, month, day);
    // Years outside QDate's range would give an invalid QDate.
    return QDate(year, month, day);
}

QDateTime QDateTimeFromDateTime(TDateTime ADate)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(ADate, hour, minute, second, msec);
    // The time comes from the same rounded split as the date, so both parts describe one instant.
    return QDateTime(QDateFromDate(ADate), QTime(hour, minute, second, msec));
}
