#pragma once

#include "FormatSettings.h"

#include <QString>
#include <QStringView>

#include <optional>

// A number as a spreadsheet cell holds it: its value and the number format that shows it.
struct ReportNumber {
    double Value = 0;
    // A number-format code in the spreadsheet's own notation ("," groups thousands, "."
    // separates decimals, whatever the regional settings); the spreadsheet shows it with the
    // separators of the settings it runs under.
    QString Format;

    bool operator==(const ReportNumber&) const = default;
};

// The number that a cell text stands for, as a spreadsheet takes a pasted text: a text written
// exactly as the program writes a number (general form), an amount (currency form with two
// decimals) or a percentage (one decimal and "%") in the regional settings AFormat, with a
// format that shows that text again. Every other text is none: "007", "+5", "1E5", "∞", a
// range "-10 - 20", "=1+1", a number in scientific form.
std::optional<ReportNumber> NumberOfCellText(QStringView AText, const FormatSettings& AFormat);

// The number of a cell text that stands for a value rounded for display, as NumberOfCellText
// reads it, but holding AExact, the value before rounding, in the text's units (a percentage
// in percent: 21.5873 for "21.6%"): the format still shows the text, and the spreadsheet sums
// the value as computed. None where the text is no number; the text's own number where AExact
// is not finite.
std::optional<ReportNumber> ExactNumberOfCellText(QStringView AText, double AExact, const FormatSettings& AFormat);
