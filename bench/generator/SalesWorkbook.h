#pragma once

#include <QDate>
#include <QString>

// Writes the example sales register as a workbook the way a person keeps one: a title, an
// empty row, a two-row header whose group cells are merged over their columns, an
// autofilter on the column names, dates, currency amounts and a total row. The same
// arguments give the same workbook. With ADistinctComments nine sales in ten carry a comment
// of their own, as in the benchmark register. Throws std::runtime_error naming the file that
// cannot be written.
void WriteSalesWorkbook(const QString& AFileName, bool ARussian, QDate AEndDate, int ARows,
                        bool ADistinctComments = false);
