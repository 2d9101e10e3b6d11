#pragma once

#include <QString>

class ReportWorkbook;

// Writes the workbook as an .xlsx file: every sheet in order with its text cells, bold fonts,
// column widths, row heights, selected cell and pictures, the active sheet, and the first
// visible row where the libxlsxwriter at hand can write it. Cells hold text, never formulas.
// Throws OfficeError saying what failed, for the caller to name the file; a failed write may
// leave a partial file, which the caller removes.
void WriteXlsx(const ReportWorkbook& ABook, const QString& AFileName);
