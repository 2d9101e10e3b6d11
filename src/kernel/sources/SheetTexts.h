#pragma once

#include <QString>
#include <QStringView>

// Texts of workbook cells as the import compares them.

// The text without the blanks and control characters at either end (a no-break space stays:
// it marks a cell without a value of its own).
QStringView TrimBlanks(QStringView AText);
// Whether a cell's text reads as a total word ("Total", "итого", the text table's STotal,
// each also with a colon), whatever its case and surrounding blanks.
bool IsTotalWord(QStringView AText);
