#pragma once

#include <QString>

class TRegisterSheet;

// Writes the register as an Excel 97-2003 workbook (.xls, BIFF8 records in a compound
// file): one sheet of at most 65,536 rows, shared strings, and cell formats for dates and
// amounts. Throws std::runtime_error naming the file that cannot be written, or saying that
// the register has more rows than the format holds.
void WriteXlsRegister(const QString& AFileName, const TRegisterSheet& ASheet);

// The most rows a sheet of the format holds.
constexpr int XlsMaxRows = 65536;
