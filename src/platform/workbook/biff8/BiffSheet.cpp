#include "BiffSheet.h"

#include "BiffRecordTypes.h"
#include "BiffValues.h"
#include "Workbook.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <optional>

namespace {

// The cell a formula with a text result gives its text to; the STRING record follows.
struct TPendingText {
    int Row = 0;
    int Col = 0;
    int Xf = 0;
};

class TSheetReader {
public:
    TSheetReader(const QByteArray& AStream, TBiffWorkbook& ABook, TSheetBuilder& ABuilder,
                 const QString& AFileName)
        : FStream(AStream, AFileName), FBook(ABook), FBuilder(ABuilder), FFileName(AFileName)
    {
    }

    void Read(int ASheet);

private:
    void ReadRecord(const TBiffRecord& ARecord);
    void ReadMulRk(TBiffData& AData);
    void ReadMulBlank(TBiffData& AData);
    void ReadFormula(TBiffData& AData);
    void ReadMergedCells(TBiffData& AData);
    QString CellText(TBiffData& AData);
    void FlushPendingText();

    TBiffRecordStream FStream;
    TBiffWorkbook& FBook;
    TSheetBuilder& FBuilder;
    const QString& FFileName;
    std::optional<TPendingText> FPendingText;
};

struct TCellHeader {
    int Row;
    int Col;
    int Xf;
};

TCellHeader ReadCellHeader(TBiffData& AData)
{
    const int row = AData.U16() + 1;
    const int col = AData.U16() + 1;
    return {row, col, AData.U16()};
}

void TSheetReader::Read(int ASheet)
{
    const TBiffWorkbook::TSheet& sheet = FBook.Sheets.at(std::size_t(ASheet));
    if (!sheet.Worksheet)
        return;
    FStream.Seek(sheet.Offset);
    const TBiffRecord bof = FStream.Next();
    if (bof.Type != BiffRecord::Bof)
        RaiseWorkbookError(FFileName, QStringLiteral("sheet \"%1\" is not where the sheet list places it")
                                          .arg(FBook.Globals.SheetNames.at(std::size_t(ASheet))));
    TBiffData bofData(bof, FFileName);
    bofData.Skip(2);
    if (bofData.U16() != BiffBof::Worksheet)
        return;

    // Charts and other objects embed substreams of their own, each from a BOF to its EOF.
    int depth = 1;
    while (!FStream.AtEnd()) {
        const TBiffRecord record = FStream.Next();
        if (record.Type == BiffRecord::Bof) {
            ++depth;
        } else if (record.Type == BiffRecord::Eof) {
            if (--depth == 0)
                break;
        } else if (depth == 1) {
            ReadRecord(record);
        }
    }
    FlushPendingText();
    if (auto filter = FBook.AutoFilters.find(ASheet); filter != FBook.AutoFilters.end())
        FBuilder.SetAutoFilterRange(filter->second);
}

void TSheetReader::ReadRecord(const TBiffRecord& ARecord)
{
    TBiffData data(ARecord, FFileName);
    if (ARecord.Type == BiffRecord::String) {
        data.AddContinues(FStream);
        if (FPendingText) {
            const TPendingText cell = *FPendingText;
            FPendingText.reset();
            FBuilder.AddString(cell.Row, cell.Col, CellText(data), cell.Xf);
        }
        return;
    }
    switch (ARecord.Type) {
    case BiffRecord::Number: {
        FlushPendingText();
        const TCellHeader cell = ReadCellHeader(data);
        FBuilder.AddNumber(cell.Row, cell.Col, data.F64(), cell.Xf);
        break;
    }
    case BiffRecord::Rk: {
        FlushPendingText();
        const TCellHeader cell = ReadCellHeader(data);
        FBuilder.AddNumber(cell.Row, cell.Col, DecodeRkNumber(data.U32()), cell.Xf);
        break;
    }
    case BiffRecord::MulRk:
        FlushPendingText();
        ReadMulRk(data);
        break;
    case BiffRecord::Blank: {
        FlushPendingText();
        const TCellHeader cell = ReadCellHeader(data);
        FBuilder.AddBlank(cell.Row, cell.Col, cell.Xf);
        break;
    }
    case BiffRecord::MulBlank:
        FlushPendingText();
        ReadMulBlank(data);
        break;
    case BiffRecord::BoolErr: {
        FlushPendingText();
        const TCellHeader cell = ReadCellHeader(data);
        const std::uint8_t value = data.U8();
        if (data.U8() != 0)
            FBuilder.AddError(cell.Row, cell.Col, BiffErrorText(value), cell.Xf);
        else
            FBuilder.AddBoolean(cell.Row, cell.Col, value != 0, cell.Xf);
        break;
    }
    case BiffRecord::LabelSst: {
        FlushPendingText();
        const TCellHeader cell = ReadCellHeader(data);
        FBuilder.AddSharedString(cell.Row, cell.Col, int(std::min<std::uint32_t>(data.U32(), INT_MAX)), cell.Xf);
        break;
    }
    case BiffRecord::Label:
    case BiffRecord::RString: {
        FlushPendingText();
        data.AddContinues(FStream);
        const TCellHeader cell = ReadCellHeader(data);
        FBuilder.AddString(cell.Row, cell.Col, CellText(data), cell.Xf);
        break;
    }
    case BiffRecord::Formula:
        FlushPendingText();
        ReadFormula(data);
        break;
    case BiffRecord::MergedCells:
        ReadMergedCells(data);
        break;
    default:
        break;
    }
}

void TSheetReader::ReadMulRk(TBiffData& AData)
{
    const int row = AData.U16() + 1;
    const int firstCol = AData.U16() + 1;
    // The record's length, not its last-column field, decides how many cells it holds.
    const qsizetype count = (AData.Remaining() - 2) / 6;
    for (qsizetype i = 0; i < count; ++i) {
        const int xf = AData.U16();
        FBuilder.AddNumber(row, firstCol + int(i), DecodeRkNumber(AData.U32()), xf);
    }
}

void TSheetReader::ReadMulBlank(TBiffData& AData)
{
    const int row = AData.U16() + 1;
    const int firstCol = AData.U16() + 1;
    const qsizetype count = (AData.Remaining() - 2) / 2;
    for (qsizetype i = 0; i < count; ++i)
        FBuilder.AddBlank(row, firstCol + int(i), AData.U16());
}

void TSheetReader::ReadFormula(TBiffData& AData)
{
    const TCellHeader cell = ReadCellHeader(AData);
    const double number = AData.F64();
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(number);
    // A result that is not a number marks its last two bytes 0xFFFF and its kind in the first.
    if ((bits >> 48) != 0xFFFF) {
        FBuilder.AddNumber(cell.Row, cell.Col, number, cell.Xf);
        return;
    }
    const std::uint8_t value = std::uint8_t(bits >> 16);
    switch (bits & 0xFF) {
    case 0:
        FPendingText = TPendingText{cell.Row, cell.Col, cell.Xf};
        break;
    case 1:
        FBuilder.AddBoolean(cell.Row, cell.Col, value != 0, cell.Xf);
        break;
    case 2:
        FBuilder.AddError(cell.Row, cell.Col, BiffErrorText(value), cell.Xf);
        break;
    default:
        FBuilder.AddString(cell.Row, cell.Col, QString(), cell.Xf);
        break;
    }
}

void TSheetReader::ReadMergedCells(TBiffData& AData)
{
    const qsizetype count = std::min<qsizetype>(AData.U16(), AData.Remaining() / 8);
    for (qsizetype i = 0; i < count; ++i) {
        const int top = AData.U16() + 1;
        const int bottom = AData.U16() + 1;
        const int left = AData.U16() + 1;
        const int right = AData.U16() + 1;
        if (top <= bottom && left <= right)
            FBuilder.AddMergedRange(TXlsCellRange{top, left, bottom, right});
    }
}

QString TSheetReader::CellText(TBiffData& AData)
{
    return FBook.Biff8 ? AData.UnicodeString16() : AData.ByteString16(FBook.CodePage);
}

void TSheetReader::FlushPendingText()
{
    // A text result whose STRING record is missing reads as an empty text.
    if (FPendingText) {
        FBuilder.AddString(FPendingText->Row, FPendingText->Col, QString(), FPendingText->Xf);
        FPendingText.reset();
    }
}

}  // namespace

void ReadBiffSheet(const QByteArray& AStream, TBiffWorkbook& ABook, int ASheet, TSheetBuilder& ABuilder,
                   const QString& AFileName)
{
    TSheetReader(AStream, ABook, ABuilder, AFileName).Read(ASheet);
}
