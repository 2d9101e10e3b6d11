#pragma once

#include "ChartLabelRow.h"
#include "DateTime.h"
#include "KernelTypes.h"

#include <QStringList>

#include <vector>

struct FormatSettings;

// Candidate label sets for an axis whose points stand at the bars' dates, densest first:
// every bar, then sparser steps that keep to the calendar (Mondays, first days of months,
// quarters, years ...), each label written by AFormat. Steps shorter than AIncrement days
// (0: no limit) are left out.
std::vector<TAxisLabelSet> DateLabelSets(const std::vector<TDateTime>& ABars, TBarType AStep, double AIncrement,
                                         const QString& AFormat, const FormatSettings& AFormatSettings);

// Candidate label sets for points at the places 0, 1, 2 ... that carry their own labels:
// every label, every second, every fifth ...
std::vector<TAxisLabelSet> IndexLabelSets(const QStringList& ALabels);
