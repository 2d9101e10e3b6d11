#pragma once

#include <QString>

class TRegisterSheet;

// Writes the register as a binary workbook (.xlsb, BIFF12 records in a zip package): one
// sheet, shared strings, and cell formats for dates and amounts. Throws std::runtime_error
// naming the file that cannot be written.
void WriteXlsbRegister(const QString& AFileName, const TRegisterSheet& ASheet);
