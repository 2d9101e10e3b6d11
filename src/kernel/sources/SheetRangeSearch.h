#pragma once

#include "KernelTypes.h"

class Workbook;

// What the search finds on a sheet: its header, data and column range, and whether that
// range holds a table. When it holds none, the range proposes the first row with a text as
// the header and the rows below it as data, never a range whose data ends above its start.
struct TSheetRange {
    THeaderData Range;
    bool TableFound = false;
};

// Searches the active sheet of ABook for its header rows, data rows and columns.
TSheetRange FindSheetRange(const Workbook& ABook);
