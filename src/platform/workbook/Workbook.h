#pragma once

#include "DateTime.h"
#include "FileError.h"
#include "FormatSettings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What stops a workbook from being read.
enum class TWorkbookFault { Damaged, NotAWorkbook, NotSupported, PasswordProtected, TooLarge, Unreadable };

// A workbook file that could not be read, and what is wrong with it.
class WorkbookError : public FileError {
public:
    WorkbookError(TWorkbookFault AFault, const QString& AFileName, const QString& AProblem)
        : FileError(AFileName, AProblem), FFault(AFault)
    {
    }

    TWorkbookFault Fault() const { return FFault; }

private:
    TWorkbookFault FFault;
};

[[noreturn]] void RaiseWorkbookError(const QString& AFileName, TWorkbookFault AFault, const QString& AProblem);
// The same for a damaged file, the usual case.
[[noreturn]] void RaiseWorkbookError(const QString& AFileName, const QString& AProblem);

enum class TCellKind : std::uint8_t { Empty, Number, String, Boolean, Error };

struct TCellValue {
    TCellKind Kind = TCellKind::Empty;
    double Number = 0;  // numbers; Booleans as 0 or 1
    QString Text;       // strings; error values as their text, e.g. "#DIV/0!"
};

// A cell stored in a row, as Workbook::RowCells lists it: its text (of a string or an error)
// stays where the workbook keeps it, valid while the workbook is open.
struct TRowCell {
    int Col = 0;
    int Format = -1;
    TCellKind Kind = TCellKind::Empty;
    double Number = 0;
    const QString* Text = nullptr;
};

// A block of cells, 1-based and inclusive.
struct TXlsCellRange {
    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
    bool operator==(const TXlsCellRange&) const = default;
};

class TSheetData;
class TWorkbookReader;
struct TWorkbookGlobals;

// An open workbook with the operations the workbook import and the range dialog use.
// Rows and columns are 1-based; the active sheet is read when it becomes active.
class Workbook {
public:
    Workbook(std::unique_ptr<TWorkbookReader> AReader, const QString& AFileName,
             const FormatSettings& AFormat);
    ~Workbook();

    const QString& FileName() const { return FFileName; }
    int SheetCount() const;
    QString SheetName(int ASheet) const;
    int ActiveSheet() const;
    void SetActiveSheet(int ASheet);

    // The last used row and column of the active sheet (0 for an empty sheet).
    int RowCount() const;
    int ColCount() const;
    // The number of cells the sheet stores in a row (with a value or only a format).
    int ColCountInRow(int ARow) const;
    // The column of the next cell stored in a row after column AAfterCol, 0 when there is
    // none: walks the stored cells of sparse sheets whose used range is vast.
    int NextColInRow(int ARow, int AAfterCol) const;
    // A cell's value and its format index (-1 when the cell reports none).
    TCellValue GetCellValue(int ARow, int ACol, int& AFormatIndex) const;
    // The cell's value formatted by its number format, as a spreadsheet shows it.
    QString GetStringFromCell(int ARow, int ACol) const;
    // Every cell stored in a row, in column order. Unlike the calls above, which go on from
    // where the last one left off, it may be called from several threads at once once the
    // active sheet has been read (RowCount).
    void RowCells(int ARow, std::vector<TRowCell>& ACells) const;
    // A cell formatted by its number format, as GetStringFromCell does it; safe on several
    // threads.
    QString DisplayedText(const TRowCell& ACell) const;
    // Whether the format of a format index shows a string as it is (General, "@", or a format
    // without a text section); safe on several threads.
    bool ShowsTextAsIs(int AFormatIndex) const;
    // The number-format string of a format index.
    QString FormatString(int AFormatIndex) const;
    static bool IsDateFormat(const QString& AFormatString);
    bool Is1904() const;
    // A serial number as a date: the 1904 system adds 1,462 days; in the 1900 system a serial
    // below 60 gains one day.
    TDateTime SerialToDate(double ASerial) const;
    // The merged range containing a cell, or the cell alone.
    TXlsCellRange CellMergedBounds(int ARow, int ACol) const;
    // The merged ranges that cover some cell of a row.
    std::vector<TXlsCellRange> MergedRangesInRow(int ARow) const;
    std::optional<TXlsCellRange> AutoFilterRange() const;

private:
    const TSheetData& Sheet() const;

    QString FFileName;
    FormatSettings FFormat;
    std::unique_ptr<TWorkbookReader> FReader;
    std::unique_ptr<TWorkbookGlobals> FGlobals;
    int FActiveSheet = 1;
    mutable std::unique_ptr<TSheetData> FSheet;
};

// Opens a workbook, recognising .xlsx/.xlsm, .xlsb and .xls from the content.
std::unique_ptr<Workbook> OpenWorkbook(const QString& AFileName, const FormatSettings& AFormat);
