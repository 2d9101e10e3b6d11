#pragma once

class TDataSet;
class TStringTable;
struct FormatSettings;

// The most records a data set may have: a table of 10,000,000 rows with the header.
constexpr int MaxDataSetRecords = 9'999'999;

// Reads an open data set into ATable from its first record to its end: row 0 the field
// names, then one row per record, each value's text as the data set gives it. Throws
// DataAccessError, with the table emptied, when it has more than MaxDataSetRecords records
// (dropping the rest would give figures that look complete but are not; AFormat writes the
// count in the message); errors of the data set pass through.
void ReadDataSetTable(TDataSet& ADataSet, const FormatSettings& AFormat, TStringTable& ATable);
