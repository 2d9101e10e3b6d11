#pragma once

#include <QString>

class ReportWorkbook;

// Writes the workbook as an .xlsx file: every sheet in order with its cells, bold fonts,
// column widths, row heights, selected cell and pictures, the active sheet, and the first
// visible row where the libxlsxwriter at hand can write it. A cell holds its number with its
// number format, or else its text; never a formula.
// Throws OfficeError saying what failed, for the caller to name the file; a failed write may
// leave a partial file, which the caller removes.
void WriteXlsx(const ReportWorkbook& ABook, const QString& AFileName);
