#pragma once

#include "FormatSettings.h"
#include "Workbook.h"

#include <QString>

// Cell values rendered by their number format the way a spreadsheet shows them.

// The format string of a built-in number format id ("General" for unknown ids).
QString BuiltInNumberFormat(int AId);
// Whether a number-format string shows a date or a time.
bool FormatShowsDateOrTime(const QString& AFormatString);
// Whether a format shows a string cell exactly as it is.
bool FormatShowsTextAsIs(const QString& AFormatString);
// The displayed text of a value under a number-format string.
QString FormatCellValue(const TCellValue& AValue, const QString& AFormatString, bool ADate1904,
                        const FormatSettings& AFormat);
