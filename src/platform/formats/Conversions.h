#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>
#include <QStringView>

// Text to value and back with the user's regional settings. Parsing takes the whole text.

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// A number with optional sign, decimal separator and exponent; blanks around are allowed.
bool TryStrToFloat(QStringView AText, const FormatSettings& AFormat, double& AValue);
// As TryStrToFloat, also accepting the currency string and thousands separators.
bool TryStrToCurr(QStringView AText, const FormatSettings& AFormat, double& AValue);
// A date in the short date order, without a time of day.
bool TryStrToDate(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue);
// A date, optionally followed by a time of day, which is kept.
bool TryStrToDateTime(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue);

QString FloatToStrF(long double AValue, TFloatFormat AFormatKind, int APrecision, int ADigits,
                    const FormatSettings& AFormat);
// General form, up to 15 significant digits, no thousands separator.
QString FloatToStr(long double AValue, const FormatSettings& AFormat);
// Currency form with 2 decimals.
QString CurrToStr(long double AValue, const FormatSettings& AFormat);
QString DateToStr(TDateTime ADate, const FormatSettings& AFormat);
QString TimeToStr(TDateTime ATime, const FormatSettings& AFormat);
// Short date, then the long time unless the time of day is midnight.
QString DateTimeToStr(TDateTime ADateTime, const FormatSettings& AFormat);
