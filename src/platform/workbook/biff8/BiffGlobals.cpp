#include "BiffGlobals.h"

#include "BiffRecordTypes.h"
#include "Workbook.h"

#include <algorithm>

namespace {

constexpr std::uint16_t BuiltInNameFlag = 0x0020;
constexpr char16_t FilterDatabaseName = 0x0D;
constexpr std::uint8_t PtgArea3d[] = {0x3B, 0x5B, 0x7B};
constexpr std::uint8_t PtgArea[] = {0x25, 0x45, 0x65};

bool IsOneOf(std::uint8_t AValue, const std::uint8_t (&AList)[3])
{
    return std::find(std::begin(AList), std::end(AList), AValue) != std::end(AList);
}

class TGlobalsReader {
public:
    TGlobalsReader(const QByteArray& AStream, const QString& AFileName)
        : FStream(AStream, AFileName), FFileName(AFileName)
    {
    }

    TBiffWorkbook Read();

private:
    void ReadBof();
    void ReadBoundSheet(TBiffData& AData);
    void ReadSharedStrings(TBiffData& AData);
    void ReadName(TBiffData& AData);
    std::optional<TXlsCellRange> ReadAreaFormula(TBiffData& AData, int ASize);

    TBiffRecordStream FStream;
    QString FFileName;
    TBiffWorkbook FBook;
};

TBiffWorkbook TGlobalsReader::Read()
{
    ReadBof();
    bool window = false;
    int activeTab = 0;
    while (!FStream.AtEnd()) {
        const TBiffRecord record = FStream.Next();
        TBiffData data(record, FFileName);
        switch (record.Type) {
        case BiffRecord::Eof:
            FBook.Globals.ActiveSheet =
                FBook.Sheets.empty() ? 1 : std::clamp(activeTab, 0, int(FBook.Sheets.size()) - 1) + 1;
            return std::move(FBook);
        case BiffRecord::FilePass:
            RaiseWorkbookError(FFileName, TWorkbookFault::PasswordProtected, PasswordProtectedProblem());
        case BiffRecord::CodePage:
            FBook.CodePage.Set(data.U16());
            break;
        case BiffRecord::DateMode:
            FBook.Globals.Date1904 = data.U16() != 0;
            break;
        case BiffRecord::Window1:
            if (!window) {
                window = true;
                data.Skip(10);
                activeTab = data.U16();
            }
            break;
        case BiffRecord::BoundSheet:
            ReadBoundSheet(data);
            break;
        case BiffRecord::Sst:
            if (FBook.Biff8) {
                data.AddContinues(FStream);
                ReadSharedStrings(data);
            }
            break;
        case BiffRecord::Format: {
            const int id = data.U16();
            FBook.Globals.NumberFormats[id] =
                FBook.Biff8 ? data.UnicodeString16() : data.ByteString8(FBook.CodePage);
            break;
        }
        case BiffRecord::Xf:
            data.Skip(2);
            FBook.Globals.XfNumberFormat.push_back(data.U16());
            break;
        case BiffRecord::Name:
            ReadName(data);
            break;
        default:
            break;
        }
    }
    RaiseWorkbookError(FFileName, QStringLiteral("the workbook stream ends before its sheet list does"));
}

void TGlobalsReader::ReadBof()
{
    const TBiffRecord record = FStream.Next();
    if (record.Type == BiffRecord::Bof2 || record.Type == BiffRecord::Bof3 || record.Type == BiffRecord::Bof4)
        RaiseWorkbookError(FFileName, TWorkbookFault::NotSupported, OldExcelProblem());
    if (record.Type != BiffRecord::Bof)
        RaiseWorkbookError(FFileName, QStringLiteral("the workbook stream does not start with a BOF record"));
    TBiffData data(record, FFileName);
    const std::uint16_t version = data.U16();
    const std::uint16_t kind = data.U16();
    if (version < BiffBof::Biff5)
        RaiseWorkbookError(FFileName, TWorkbookFault::NotSupported, OldExcelProblem());
    if (kind != BiffBof::Globals)
        RaiseWorkbookError(FFileName, QStringLiteral("the workbook stream does not start with the workbook globals"));
    FBook.Biff8 = version >= BiffBof::Biff8;
    if (!FBook.Biff8)
        FBook.CodePage.Set(1252);
}

void TGlobalsReader::ReadBoundSheet(TBiffData& AData)
{
    TBiffWorkbook::TSheet sheet;
    sheet.Offset = AData.U32();
    AData.Skip(1);  // visibility: hidden sheets are listed too
    sheet.Worksheet = AData.U8() == 0;
    FBook.Globals.SheetNames.push_back(FBook.Biff8 ? AData.UnicodeString8() : AData.ByteString8(FBook.CodePage));
    FBook.Sheets.push_back(sheet);
}

void TGlobalsReader::ReadSharedStrings(TBiffData& AData)
{
    AData.Skip(4);  // total count of uses
    const std::uint32_t unique = AData.U32();
    std::vector<QString>& strings = FBook.Globals.SharedStrings;
    // Every entry takes at least three bytes, so a wrong count cannot inflate the table.
    strings.reserve(std::min<qsizetype>(unique, AData.Remaining() / 3));
    // Some writers count wrongly: the table ends where its data ends.
    for (std::uint32_t i = 0; i < unique && !AData.AtEnd(); ++i)
        strings.push_back(AData.RichExtendedString());
}

void TGlobalsReader::ReadName(TBiffData& AData)
{
    const std::uint16_t flags = AData.U16();
    AData.Skip(1);  // keyboard shortcut
    const int nameLength = AData.U8();
    const int formulaSize = AData.U16();
    AData.Skip(2);
    const int sheet = AData.U16();  // 1-based; 0 for a workbook-wide name
    AData.Skip(4);
    if (!(flags & BuiltInNameFlag) || nameLength != 1 || sheet == 0)
        return;
    QString name;
    if (FBook.Biff8)
        name = AData.UnicodeChars(1, AData.U8());
    else
        name = QString(QChar(AData.U8()));
    if (name.at(0) != QChar(FilterDatabaseName))
        return;
    if (const std::optional<TXlsCellRange> range = ReadAreaFormula(AData, formulaSize))
        FBook.AutoFilters[sheet - 1] = *range;
}

std::optional<TXlsCellRange> TGlobalsReader::ReadAreaFormula(TBiffData& AData, int ASize)
{
    if (ASize < 1)
        return std::nullopt;
    const std::uint8_t ptg = AData.U8();
    int firstRow, lastRow, firstCol, lastCol;
    if (IsOneOf(ptg, PtgArea3d)) {
        AData.Skip(FBook.Biff8 ? 2 : 14);
    } else if (!IsOneOf(ptg, PtgArea)) {
        return std::nullopt;
    }
    if (FBook.Biff8) {
        firstRow = AData.U16();
        lastRow = AData.U16();
        firstCol = AData.U16() & 0x3FFF;
        lastCol = AData.U16() & 0x3FFF;
    } else {
        firstRow = AData.U16() & 0x3FFF;
        lastRow = AData.U16() & 0x3FFF;
        firstCol = AData.U8();
        lastCol = AData.U8();
    }
    if (firstRow > lastRow || firstCol > lastCol)
        return std::nullopt;
    return TXlsCellRange{firstRow + 1, firstCol + 1, lastRow + 1, lastCol + 1};
}

}  // namespace

TBiffWorkbook ReadBiffGlobals(const QByteArray& AStream, const QString& AFileName)
{
    return TGlobalsReader(AStream, AFileName).Read();
}
