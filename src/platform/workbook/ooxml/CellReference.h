#pragma once

#include "Workbook.h"

#include <QByteArrayView>

// A1-style references of SpreadsheetML. Values past the sheet's limits are kept (capped
// well above them) so that the caller can report them; letters and digits out of place fail.

// "B7" or "$B$7": 1-based row and column. A part may be missing ("B", "7"): it reads 0.
bool ParseCellReference(QByteArrayView AText, int& ARow, int& ACol);
// "A1:C9" or a single cell.
bool ParseRangeReference(QByteArrayView AText, TXlsCellRange& ARange);
