#include "Workbook.h"

#include "NumberFormat.h"
#include "SheetData.h"
#include "WorkbookReader.h"

#include <algorithm>

void RaiseWorkbookError(const QString& AFileName, TWorkbookFault AFault, const QString& AProblem)
{
    throw WorkbookError(AFault, AFileName, AProblem);
}

void RaiseWorkbookError(const QString& AFileName, const QString& AProblem)
{
    RaiseWorkbookError(AFileName, TWorkbookFault::Damaged, AProblem);
}

Workbook::Workbook(std::unique_ptr<TWorkbookReader> AReader, const QString& AFileName,
                   const FormatSettings& AFormat)
    : FFileName(AFileName), FFormat(AFormat), FReader(std::move(AReader))
{
    FGlobals = std::make_unique<TWorkbookGlobals>(FReader->ReadGlobals());
    if (FGlobals->SheetNames.empty())
        RaiseWorkbookError(FFileName, QStringLiteral("the workbook holds no sheets"));
    FActiveSheet = std::clamp(FGlobals->ActiveSheet, 1, SheetCount());
}

Workbook::~Workbook() = default;

int Workbook::SheetCount() const
{
    return int(FGlobals->SheetNames.size());
}

QString Workbook::SheetName(int ASheet) const
{
    if (ASheet < 1 || ASheet > SheetCount())
        RaiseWorkbookError(FFileName, QStringLiteral("there is no sheet %1").arg(ASheet));
    return FGlobals->SheetNames[std::size_t(ASheet - 1)];
}

int Workbook::ActiveSheet() const
{
    return FActiveSheet;
}

void Workbook::SetActiveSheet(int ASheet)
{
    if (ASheet < 1 || ASheet > SheetCount())
        RaiseWorkbookError(FFileName, QStringLiteral("there is no sheet %1").arg(ASheet));
    if (ASheet != FActiveSheet)
        FSheet.reset();
    FActiveSheet = ASheet;
}

const TSheetData& Workbook::Sheet() const
{
    if (!FSheet) {
        auto sheet = std::make_unique<TSheetData>(FFileName, SheetName(FActiveSheet), FGlobals->SharedStrings);
        FReader->ReadSheet(FActiveSheet - 1, *sheet);
        sheet->Finish();
        FSheet = std::move(sheet);
    }
    return *FSheet;
}

int Workbook::RowCount() const
{
    return Sheet().RowCount();
}

int Workbook::ColCount() const
{
    return Sheet().ColCount();
}

int Workbook::ColCountInRow(int ARow) const
{
    return Sheet().CellCountInRow(ARow);
}

int Workbook::NextColInRow(int ARow, int AAfterCol) const
{
    return Sheet().NextColInRow(ARow, AAfterCol);
}

TCellValue Workbook::GetCellValue(int ARow, int ACol, int& AFormatIndex) const
{
    TCellValue value;
    Sheet().Cell(ARow, ACol, value, AFormatIndex);
    return value;
}

QString Workbook::GetStringFromCell(int ARow, int ACol) const
{
    int formatIndex = -1;
    const TCellValue value = GetCellValue(ARow, ACol, formatIndex);
    if (value.Kind == TCellKind::Empty)
        return {};
    return FormatCellValue(value, FormatString(formatIndex), Is1904(), FFormat);
}

void Workbook::RowCells(int ARow, std::vector<TRowCell>& ACells) const
{
    Sheet().RowCells(ARow, ACells);
}

QString Workbook::DisplayedText(const TRowCell& ACell) const
{
    if (ACell.Kind == TCellKind::Empty)
        return {};
    TCellValue value;
    value.Kind = ACell.Kind;
    value.Number = ACell.Number;
    if (ACell.Text)
        value.Text = *ACell.Text;
    return FormatCellValue(value, FormatString(ACell.Format), Is1904(), FFormat);
}

bool Workbook::ShowsTextAsIs(int AFormatIndex) const
{
    return FormatShowsTextAsIs(FormatString(AFormatIndex));
}

QString Workbook::FormatString(int AFormatIndex) const
{
    const std::vector<int>& xfs = FGlobals->XfNumberFormat;
    const int id = AFormatIndex >= 0 && std::size_t(AFormatIndex) < xfs.size() ? xfs[std::size_t(AFormatIndex)] : 0;
    const auto custom = FGlobals->NumberFormats.find(id);
    return custom != FGlobals->NumberFormats.end() ? custom->second : BuiltInNumberFormat(id);
}

bool Workbook::IsDateFormat(const QString& AFormatString)
{
    return FormatShowsDateOrTime(AFormatString);
}

bool Workbook::Is1904() const
{
    return FGlobals->Date1904;
}

TDateTime Workbook::SerialToDate(double ASerial) const
{
    if (FGlobals->Date1904)
        return ASerial + 1462;
    // The 1900 system counts a 29 February 1900 that never was.
    return ASerial < 60 ? ASerial + 1 : ASerial;
}

TXlsCellRange Workbook::CellMergedBounds(int ARow, int ACol) const
{
    return Sheet().MergedBounds(ARow, ACol);
}

std::vector<TXlsCellRange> Workbook::MergedRangesInRow(int ARow) const
{
    return Sheet().MergedRangesInRow(ARow);
}

std::optional<TXlsCellRange> Workbook::AutoFilterRange() const
{
    return Sheet().AutoFilter();
}
