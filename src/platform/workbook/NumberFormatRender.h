#pragma once

#include "FormatSettings.h"
#include "NumberFormatParser.h"

#include <QString>

#include <optional>

// Rendering of one chosen section of a number format.

// Excel's General for numbers: at most 11 characters, scientific for very large or small
// magnitudes.
QString GeneralNumberText(double AValue, const FormatSettings& AFormat);
// A number section (also General and literal-only sections); AShowMinus puts '-' before a
// negative value, which a section made for negative numbers leaves to its own text.
QString RenderNumberSection(const TFormatSection& ASection, double AValue, bool AShowMinus,
                            const FormatSettings& AFormat);
// A date or time section; nothing for a serial outside 0 .. 31 December 9999.
std::optional<QString> RenderDateSection(const TFormatSection& ASection, double ASerial,
                                         bool ADate1904, const FormatSettings& AFormat);
QString RenderTextSection(const TFormatSection& ASection, const QString& AText);
