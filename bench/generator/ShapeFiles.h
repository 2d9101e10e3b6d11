#pragma once

#include <QDate>
#include <QString>

// Benchmark files of particular shapes, semicolon-delimited UTF-8 in the register's regional
// format. Throw std::runtime_error naming a file that cannot be written.

// Four columns, Date;Amount;Region;Note: the dates, amounts and regions of a register and a
// note drawn from ANotes invoice numbers ("INV-04567123", in no sorted order), or with
// ANotes = 0 a note of each row's own.
void WriteDistinctNotes(const QString& AFileName, int ARows, int ANotes, QDate AEndDate);

// ARows rows of AColumns columns named "Column 1" and on, nine cells in ten a text of their
// own and the others one of 50 common words. A cell's text depends only on its place in the
// file's order of cells, so 10,000 rows of 400 columns hold the same cells as 100,000 rows of 40.
void WriteWideTable(const QString& AFileName, int ARows, int AColumns);
