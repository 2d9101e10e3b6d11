#pragma once

#include <QDate>
#include <QDateTime>

// Dates as the system counts them: days since 30 December 1899, the time of day as the
// fraction of a day.

using TDateTime = double;
using TDate = TDateTime;

inline constexpr double OneHour = 1.0 / 24.0;

// The whole day of a date (midnight of its day).
TDateTime DateOf(TDateTime ADate);
// The time of day of a date (its fraction of a day, never negative).
TDateTime TimeOf(TDateTime ADate);
// EncodeDate and EncodeTime throw std::range_error for a date or time that does not exist;
// the Try forms answer false instead.
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond = 0);
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AValue);
bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond, TDateTime& AValue);
bool IsLeapYear(int AYear);
int DaysInAMonth(int AYear, int AMonth);
void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay);
void DecodeTime(TDateTime ADate, int& AHour, int& AMinute, int& ASecond, int& AMillisecond);
int YearOf(TDateTime ADate);
int MonthOf(TDateTime ADate);
int DayOf(TDateTime ADate);
// Day of the week, 1 = Monday .. 7 = Sunday.
int DayOfTheWeek(TDateTime ADate);
// Whether the whole day of ADate lies between the whole days of AFrom and ATo, both included.
bool DateInRangeByDay(TDateTime ADate, TDateTime AFrom, TDateTime ATo);
// Moves a date by whole months, keeping its day (clipped to the target month) and time of day.
TDateTime IncMonth(TDateTime ADate, int AMonths);
// ISO 8601 week number (1..53).
int WeekOfTheYear(TDateTime ADate);
// Monday of the date's week, the first of its month, 1 January of its year, at midnight.
TDateTime StartOfTheWeek(TDateTime ADate);
TDateTime StartOfTheMonth(TDateTime ADate);
TDateTime StartOfTheYear(TDateTime ADate);
// Today's date without a time of day. The one place the program asks the calendar: names of
// today, the two-digit year window and dates written without a year all follow it.
TDateTime Today();
// Makes Today() answer ADate from now on (tests live on a calendar of their own); a null
// QDate returns to the system clock. Safe while other threads read Today().
void SetToday(QDate ADate);

// Bridges to Qt's date types (charts, date edits); the date and time parts as DecodeDate/DecodeTime.
TDateTime DateFromQDate(QDate ADate);
QDate QDateFromDate(TDateTime ADate);
QDateTime QDateTimeFromDateTime(TDateTime ADate);
