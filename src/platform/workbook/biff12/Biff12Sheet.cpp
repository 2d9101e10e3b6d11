#include "Biff12Sheet.h"

#include "Biff12RecordTypes.h"
#include "Biff12Records.h"
#include "BiffValues.h"
#include "SheetData.h"

#include <limits>
#include <utility>

namespace {

class TBiff12SheetReader {
public:
    TBiff12SheetReader(const ZipArchive& AArchive, const QString& APart, TSheetBuilder& ABuilder)
        : FRecords(AArchive, APart), FBuilder(ABuilder)
    {
    }

    void Read()
    {
        while (FRecords.Next()) {
            const std::uint32_t type = FRecords.Type();
            if (type == Biff12Record::EndSheet)
                return;
            if (type == Biff12Record::RowHdr)
                StartRow();
            else if (type <= Biff12Record::ShortIsst || type == Biff12Record::CellRString)
                ReadCell(type);
            else if (type == Biff12Record::MergeCell)
                FBuilder.AddMergedRange(ReadRange());
            else if (type == Biff12Record::BeginAFilter)
                FBuilder.SetAutoFilterRange(ReadRange());
        }
    }

private:
    void StartRow()
    {
        const std::uint32_t row = FRecords.Fields().U32();
        if (row >= std::uint32_t(TSheetData::MaxRows))
            FRecords.Fail(QStringLiteral("row %1 lies beyond the sheet's last row").arg(qulonglong(row) + 1));
        FRow = int(row) + 1;
        FCol = 0;
    }

    static bool IsShort(std::uint32_t AType)
    {
        return AType >= Biff12Record::ShortBlank && AType <= Biff12Record::ShortIsst;
    }

    void ReadCell(std::uint32_t AType)
    {
        TBiff12Fields fields = FRecords.Fields();
        if (FRow == 0)
            FRecords.Fail(QStringLiteral("a cell comes before its row"));
        // A short cell follows the one before it in the row.
        const std::uint32_t col = IsShort(AType) ? std::uint32_t(FCol) : fields.U32();
        if (col >= std::uint32_t(TSheetData::MaxCols))
            FRecords.Fail(QStringLiteral("a cell lies beyond the sheet's last column"));
        FCol = int(col) + 1;
        const int format = int(fields.U32() & 0xFFFFFF);
        switch (AType) {
        case Biff12Record::CellBlank:
        case Biff12Record::ShortBlank:
            FBuilder.AddBlank(FRow, FCol, format);
            break;
        case Biff12Record::CellRk:
        case Biff12Record::ShortRk:
            FBuilder.AddNumber(FRow, FCol, DecodeRkNumber(fields.U32()), format);
            break;
        case Biff12Record::CellError:
        case Biff12Record::FmlaError:
        case Biff12Record::ShortError:
            FBuilder.AddError(FRow, FCol, BiffErrorText(fields.U8()), format);
            break;
        case Biff12Record::CellBool:
        case Biff12Record::FmlaBool:
        case Biff12Record::ShortBool:
            FBuilder.AddBoolean(FRow, FCol, fields.U8() != 0, format);
            break;
        case Biff12Record::CellReal:
        case Biff12Record::FmlaNum:
        case Biff12Record::ShortReal:
            FBuilder.AddNumber(FRow, FCol, fields.Double(), format);
            break;
        case Biff12Record::CellSt:
        case Biff12Record::FmlaString:
        case Biff12Record::ShortSt:
            FBuilder.AddString(FRow, FCol, fields.WideString(), format);
            break;
        case Biff12Record::CellRString:
            fields.Skip(1);  // whether runs and phonetic text follow the text
            FBuilder.AddString(FRow, FCol, fields.WideString(), format);
            break;
        case Biff12Record::CellIsst:
        case Biff12Record::ShortIsst: {
            const std::uint32_t index = fields.U32();
            if (index > std::uint32_t(std::numeric_limits<int>::max()))
                FRecords.Fail(QStringLiteral("a shared string index is out of range"));
            FBuilder.AddSharedString(FRow, FCol, int(index), format);
            break;
        }
        default:
            break;
        }
    }

    // A block of cells: first and last row, then first and last column, 0-based.
    TXlsCellRange ReadRange()
    {
        TBiff12Fields fields = FRecords.Fields();
        std::uint32_t top = fields.U32(), bottom = fields.U32();
        std::uint32_t left = fields.U32(), right = fields.U32();
        if (bottom < top)
            std::swap(top, bottom);
        if (right < left)
            std::swap(left, right);
        if (bottom >= std::uint32_t(TSheetData::MaxRows) || right >= std::uint32_t(TSheetData::MaxCols))
            FRecords.Fail(QStringLiteral("a range lies beyond the sheet's limits"));
        return {int(top) + 1, int(left) + 1, int(bottom) + 1, int(right) + 1};
    }

    TBiff12RecordReader FRecords;
    TSheetBuilder& FBuilder;
    int FRow = 0;  // 1-based; 0 before the first row
    int FCol = 0;  // 1-based column of the cell before, 0 at the start of a row
};

}  // namespace

void ReadBiff12Sheet(const ZipArchive& AArchive, const QString& APart, TSheetBuilder& ABuilder)
{
    TBiff12SheetReader(AArchive, APart, ABuilder).Read();
}
