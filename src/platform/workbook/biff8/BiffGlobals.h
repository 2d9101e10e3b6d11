#pragma once

#include "BiffRecords.h"
#include "WorkbookReader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the globals substream of a BIFF5 or BIFF8 workbook stream says.
struct TBiffWorkbook {
    bool Biff8 = true;  // false for BIFF5/7 (Excel 5 and 95)
    TCodePage CodePage;
    TWorkbookGlobals Globals;
    struct TSheet {
        std::uint32_t Offset = 0;  // of the sheet's BOF record in the stream
        bool Worksheet = true;     // chart, macro and module sheets read as empty
    };
    std::vector<TSheet> Sheets;
    std::map<int, TXlsCellRange> AutoFilters;  // by 0-based sheet
};

// The detail reported for a workbook saved with a password.
inline QString PasswordProtectedProblem()
{
    return QStringLiteral("the workbook is encrypted");
}

// The detail reported for a workbook of Excel 2, 3 or 4.
inline QString OldExcelProblem()
{
    return QStringLiteral("workbooks of Excel versions before Excel 5 are not supported");
}

// Reads the globals substream at the start of AStream.
TBiffWorkbook ReadBiffGlobals(const QByteArray& AStream, const QString& AFileName);
