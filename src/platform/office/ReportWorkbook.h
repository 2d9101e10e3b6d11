#pragma once

#include "FormatSettings.h"
#include "ReportWorksheet.h"

#include <QString>

#include <memory>
#include <vector>

// A new spreadsheet workbook as the spreadsheet report builds it: sheets in order, one of them
// active, each with its cells, sizes, selection, first visible row and pictures.
// Sheet names obey the spreadsheet's rules: 1 to 31 characters, none of : \ / ? * [ ] and no
// control character, not beginning or ending with an apostrophe, and no two sheets named
// alike, ignoring case. A name that breaks them is refused with OfficeError, so no broken
// workbook is ever written.
class ReportWorkbook {
public:
    static constexpr qsizetype MaxSheetNameLength = 31;

    // One empty sheet, "Sheet1", which is active. AFormat are the regional settings by which
    // the sheets take numbers from texts.
    explicit ReportWorkbook(FormatSettings AFormat = {});
    ~ReportWorkbook();
    ReportWorkbook(const ReportWorkbook&) = delete;
    ReportWorkbook& operator=(const ReportWorkbook&) = delete;

    const FormatSettings& Format() const { return FFormat; }
    int SheetCount() const { return int(FSheets.size()); }
    // 1-based, in the order of the tabs; throws OfficeError when there is no such sheet.
    ReportWorksheet& Sheet(int AIndex);
    const ReportWorksheet& Sheet(int AIndex) const;
    // Found without regard to case; throws OfficeError when no sheet bears the name.
    ReportWorksheet& Sheet(const QString& AName);
    // A new empty sheet right after ASheet, named "Sheet" and a number no sheet bears yet;
    // it becomes the active sheet.
    ReportWorksheet& AddSheetAfter(const ReportWorksheet& ASheet);
    ReportWorksheet& ActiveSheet() { return *FActive; }
    const ReportWorksheet& ActiveSheet() const { return *FActive; }
    // The window's first visible row, which belongs to the active sheet.
    void SetScrollRow(int ARow);

    // Why the spreadsheet refuses AName for the sheet ASheet (nullptr for a new sheet): a
    // sentence without the name, or an empty text when the name is allowed.
    QString SheetNameProblem(const QString& AName, const ReportWorksheet* ASheet) const;

private:
    friend class ReportWorksheet;
    ReportWorksheet* FindSheet(const QString& AName) const;
    QString NewSheetName();

    FormatSettings FFormat;
    std::vector<std::unique_ptr<ReportWorksheet>> FSheets;
    ReportWorksheet* FActive = nullptr;
    int FNextSheetNumber = 1;
};
