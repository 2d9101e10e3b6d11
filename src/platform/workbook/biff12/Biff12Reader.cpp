#include "Biff12Reader.h"

#include "Biff12Globals.h"
#include "Biff12Sheet.h"
#include "OpcPackage.h"
#include "ZipArchive.h"

namespace {

class TBiff12Reader final : public TWorkbookReader {
public:
    explicit TBiff12Reader(std::unique_ptr<ZipArchive> AArchive) : FArchivePointer(std::move(AArchive)) {}

    TWorkbookGlobals ReadGlobals() override
    {
        QString workbookPart = OfficeDocumentPart(FArchive);
        if (workbookPart.isEmpty() || !FArchive.HasEntry(workbookPart))
            FArchive.Fail(QStringLiteral("the workbook part is missing"));
        const TOpcRelationships relationships = TOpcRelationships::Read(FArchive, workbookPart);
        TWorkbookGlobals globals;
        FSheetParts.clear();
        ReadBiff12Workbook(FArchive, workbookPart, relationships, globals, FSheetParts);
        const QString sharedStrings = relationships.PartByType(u"sharedStrings");
        if (!sharedStrings.isEmpty() && FArchive.HasEntry(sharedStrings))
            globals.SharedStrings = ReadBiff12SharedStrings(FArchive, sharedStrings);
        const QString styles = relationships.PartByType(u"styles");
        if (!styles.isEmpty() && FArchive.HasEntry(styles))
            ReadBiff12Styles(FArchive, styles, globals);
        return globals;
    }

    void ReadSheet(int ASheet, TSheetBuilder& ABuilder) override
    {
        if (ASheet < 0 || std::size_t(ASheet) >= FSheetParts.size())
            FArchive.Fail(QStringLiteral("there is no sheet %1").arg(ASheet + 1));
        const QString& part = FSheetParts[std::size_t(ASheet)];
        if (part.isEmpty() || !FArchive.HasEntry(part))
            FArchive.Fail(QStringLiteral("the part of sheet %1 is missing").arg(ASheet + 1));
        ReadBiff12Sheet(FArchive, part, ABuilder);
    }

private:
    std::unique_ptr<ZipArchive> FArchivePointer;
    ZipArchive& FArchive = *FArchivePointer;
    std::vector<QString> FSheetParts;
};

}  // namespace

std::unique_ptr<TWorkbookReader> CreateBiff12Reader(std::unique_ptr<ZipArchive> AArchive)
{
    return std::make_unique<TBiff12Reader>(std::move(AArchive));
}
