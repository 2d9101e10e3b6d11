#pragma once

#include "Workbook.h"

#include <QString>

#include <map>
#include <vector>

// What every format reader delivers about the whole workbook.
struct TWorkbookGlobals {
    std::vector<QString> SheetNames;   // every sheet in workbook order
    int ActiveSheet = 1;               // 1-based
    bool Date1904 = false;
    std::vector<QString> SharedStrings;
    std::vector<int> XfNumberFormat;       // cell format index -> number format id
    std::map<int, QString> NumberFormats;  // custom number formats by id
};

// Receives the cells of one sheet from a reader, in any order. Rows and columns are
// 1-based; a cell beyond the sheet's limits (1,048,576 rows, 16,384 columns) or a shared
// string index out of range throws WorkbookError.
class TSheetBuilder {
public:
    virtual ~TSheetBuilder() = default;
    virtual void AddNumber(int ARow, int ACol, double AValue, int AFormatIndex) = 0;
    virtual void AddString(int ARow, int ACol, const QString& AText, int AFormatIndex) = 0;
    virtual void AddSharedString(int ARow, int ACol, int AStringIndex, int AFormatIndex) = 0;
    virtual void AddBoolean(int ARow, int ACol, bool AValue, int AFormatIndex) = 0;
    virtual void AddError(int ARow, int ACol, const QString& AErrorText, int AFormatIndex) = 0;
    // A cell stored only for its format.
    virtual void AddBlank(int ARow, int ACol, int AFormatIndex) = 0;
    virtual void AddMergedRange(const TXlsCellRange& ARange) = 0;
    virtual void SetAutoFilterRange(const TXlsCellRange& ARange) = 0;
};

// One workbook format. Errors are WorkbookError with a message naming the file.
class TWorkbookReader {
public:
    virtual ~TWorkbookReader() = default;
    virtual TWorkbookGlobals ReadGlobals() = 0;
    // ASheet is 0-based in the order of TWorkbookGlobals::SheetNames.
    virtual void ReadSheet(int ASheet, TSheetBuilder& ABuilder) = 0;
};
