#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>
#include <QStringView>

// Text to value and back with the user's regional settings. Parsing takes the whole text.

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The Try functions leave AValue unchanged when the text does not convert; they do not allocate
// for texts of ordinary length.

// A number with optional sign, decimal separator and exponent; blanks around are allowed.
// Thousands separators and currency strings are not part of a number.
bool TryStrToFloat(QStringView AText, const FormatSettings& AFormat, double& AValue);
// As TryStrToFloat, within the range of a currency amount and rounded to 4 decimals.
// Like the original run-time library, it takes no currency string and no thousands separators.
bool TryStrToCurr(QStringView AText, const FormatSettings& AFormat, double& AValue);
// A date in the short date order, without a time of day: two or three numbers joined by the
// date separator, blanks around allowed. A missing year is the current year; a year of one or
// two digits falls into the 100 years that start 50 years before the current year.
bool TryStrToDate(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue);
// A date, optionally followed by blanks and a time of day (h:nn or h:nn:ss, optional AM/PM),
// which is kept.
bool TryStrToDateTime(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue);

// Rounds the value's decimal digits (18 significant at most) halves away from zero; a value that
// rounds to zero shows no minus sign. ffGeneral: up to APrecision significant digits, trailing
// zeros dropped, scientific ("1.5E-7", "1E15") when the integer digits exceed APrecision or the
// value is below 0.00001. ffFixed/ffNumber: ADigits decimals (ffNumber with thousands separators),
// scientific when the integer digits exceed APrecision. ffCurrency: ADigits decimals with
// thousands separators and the currency placements, whatever the size (APrecision is not
// applied); never scientific.
QString FloatToStrF(long double AValue, TFloatFormat AFormatKind, int APrecision, int ADigits,
                    const FormatSettings& AFormat);
// A whole count with thousands separators, as messages write counts: "16,384", "16.384".
QString CountToStr(long long ACount, const FormatSettings& AFormat);
// General form, up to 15 significant digits, no thousands separator.
QString FloatToStr(long double AValue, const FormatSettings& AFormat);
// Currency form with 2 decimals: an amount to the cent, whatever its size.
QString CurrToStr(long double AValue, const FormatSettings& AFormat);
QString DateToStr(TDateTime ADate, const FormatSettings& AFormat);
QString TimeToStr(TDateTime ATime, const FormatSettings& AFormat);
// Short date, then the long time unless the time of day is midnight.
QString DateTimeToStr(TDateTime ADateTime, const FormatSettings& AFormat);
// A date written by a pattern of the classic run-time library: d dd, m mm mmm (month, or
// minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, ampm am/pm a/p, "/" and
// ":" for the separators, quoted text as it stands ("dd mmm yyyy" gives "05 Mar 2024").
QString FormatDateTime(const QString& APattern, TDateTime ADateTime, const FormatSettings& AFormat);
