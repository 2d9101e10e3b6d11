#include "Biff12Globals.h"

#include "Biff12RecordTypes.h"
#include "Biff12Records.h"

#include <algorithm>

void ReadBiff12Workbook(const ZipArchive& AArchive, const QString& APart,
                        const TOpcRelationships& ARelationships, TWorkbookGlobals& AGlobals,
                        std::vector<QString>& ASheetParts)
{
    TBiff12RecordReader records(AArchive, APart);
    bool viewSeen = false;
    while (records.Next()) {
        switch (records.Type()) {
        case Biff12Record::WbProp:
            AGlobals.Date1904 = (records.Fields().U32() & 0x01) != 0;
            break;
        case Biff12Record::BookView:
            if (!viewSeen) {
                TBiff12Fields fields = records.Fields();
                fields.Skip(24);  // window position, size, tab ratio and first visible tab
                AGlobals.ActiveSheet = int(std::min<std::uint32_t>(fields.U32(), 0xFFFF)) + 1;
                viewSeen = true;
            }
            break;
        case Biff12Record::BundleSh: {
            TBiff12Fields fields = records.Fields();
            fields.Skip(8);  // visibility and tab id
            const QString relationshipId = fields.NullableWideString();
            AGlobals.SheetNames.push_back(fields.WideString());
            ASheetParts.push_back(relationshipId.isEmpty() ? QString()
                                                           : ARelationships.PartById(relationshipId));
            break;
        }
        case Biff12Record::EndBook:
            return;
        default:
            break;
        }
    }
}

std::vector<QString> ReadBiff12SharedStrings(const ZipArchive& AArchive, const QString& APart)
{
    std::vector<QString> strings;
    TBiff12RecordReader records(AArchive, APart);
    while (records.Next()) {
        if (records.Type() != Biff12Record::SstItem)
            continue;
        TBiff12Fields fields = records.Fields();
        fields.Skip(1);  // whether runs and phonetic text follow the text
        strings.push_back(fields.WideString());
    }
    return strings;
}

void ReadBiff12Styles(const ZipArchive& AArchive, const QString& APart, TWorkbookGlobals& AGlobals)
{
    TBiff12RecordReader records(AArchive, APart);
    bool cellFormats = false;
    while (records.Next()) {
        switch (records.Type()) {
        case Biff12Record::Fmt: {
            TBiff12Fields fields = records.Fields();
            const int id = fields.U16();
            AGlobals.NumberFormats[id] = fields.WideString();
            break;
        }
        case Biff12Record::BeginCellXfs:
            cellFormats = true;
            break;
        case Biff12Record::EndCellXfs:
            cellFormats = false;
            break;
        case Biff12Record::Xf:
            // Only cell formats are referenced by cells; style formats are their parents.
            if (cellFormats) {
                TBiff12Fields fields = records.Fields();
                fields.Skip(2);
                AGlobals.XfNumberFormat.push_back(fields.U16());
            }
            break;
        default:
            break;
        }
    }
}
