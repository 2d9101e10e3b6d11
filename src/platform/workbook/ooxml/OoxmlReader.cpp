#include "OoxmlReader.h"

#include "OoxmlGlobalParts.h"
#include "OoxmlSheet.h"

namespace {

bool IsTrue(QStringView AValue)
{
    return AValue == u"1" || AValue.compare(u"true", Qt::CaseInsensitive) == 0;
}

// The relationship id of a <sheet>: an attribute "id" in the relationships namespace,
// whatever its prefix.
QString RelationshipId(const QXmlStreamAttributes& AAttributes)
{
    for (const QXmlStreamAttribute& attribute : AAttributes) {
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return {};
}

class TOoxmlReader final : public TWorkbookReader {
public:
    TOoxmlReader(std::unique_ptr<ZipArchive> AArchive, QString AWorkbookPart)
        : FArchive(std::move(AArchive)), FWorkbookPart(std::move(AWorkbookPart))
    {
    }

    TWorkbookGlobals ReadGlobals() override;
    void ReadSheet(int ASheet, TSheetBuilder& ABuilder) override;

private:
    void ReadWorkbookPart(const TOpcRelationships& ARelationships, TWorkbookGlobals& AGlobals);

    std::unique_ptr<ZipArchive> FArchive;
    QString FWorkbookPart;
    std::vector<QString> FSheetParts;
    bool FDate1904 = false;
};

TWorkbookGlobals TOoxmlReader::ReadGlobals()
{
    TWorkbookGlobals globals;
    const TOpcRelationships relationships = TOpcRelationships::Read(*FArchive, FWorkbookPart);
    ReadWorkbookPart(relationships, globals);
    const QString sharedStrings = relationships.PartByType(u"sharedStrings");
    if (!sharedStrings.isEmpty() && FArchive->HasEntry(sharedStrings))
        globals.SharedStrings = ReadSharedStrings(*FArchive, sharedStrings);
    const QString styles = relationships.PartByType(u"styles");
    if (!styles.isEmpty() && FArchive->HasEntry(styles))
        ReadStyles(*FArchive, styles, globals);
    FDate1904 = globals.Date1904;
    return globals;
}

void TOoxmlReader::ReadWorkbookPart(const TOpcRelationships& ARelationships, TWorkbookGlobals& AGlobals)
{
    TPartXmlReader reader(*FArchive, FWorkbookPart);
    QXmlStreamReader& xml = reader.Xml();
    bool root = true;
    bool activeTabSeen = false;
    while (!xml.atEnd()) {
        if (reader.ReadNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (root && name != u"workbook")
            FArchive->Fail(TWorkbookFault::NotAWorkbook, QStringLiteral("the workbook part holds no workbook"));
        root = false;
        if (name == u"workbookPr") {
            AGlobals.Date1904 = IsTrue(xml.attributes().value(QLatin1String("date1904")));
        } else if (name == u"workbookView" && !activeTabSeen) {
            bool ok = false;
            const int tab = xml.attributes().value(QLatin1String("activeTab")).toInt(&ok);
            AGlobals.ActiveSheet = ok ? tab + 1 : 1;
            activeTabSeen = true;
        } else if (name == u"sheet") {
            const QXmlStreamAttributes attributes = xml.attributes();
            AGlobals.SheetNames.push_back(attributes.value(QLatin1String("name")).toString());
            FSheetParts.push_back(ARelationships.PartById(RelationshipId(attributes)));
        }
    }
    reader.CheckError();
}

void TOoxmlReader::ReadSheet(int ASheet, TSheetBuilder& ABuilder)
{
    if (ASheet < 0 || std::size_t(ASheet) >= FSheetParts.size())
        FArchive->Fail(QStringLiteral("there is no sheet %1").arg(ASheet + 1));
    const QString& part = FSheetParts[std::size_t(ASheet)];
    if (part.isEmpty() || !FArchive->HasEntry(part))
        FArchive->Fail(QStringLiteral("the part of sheet %1 is missing").arg(ASheet + 1));
    ReadOoxmlSheet(*FArchive, part, FDate1904, ABuilder);
}

}  // namespace

std::unique_ptr<TWorkbookReader> CreateOoxmlReader(std::unique_ptr<ZipArchive> AArchive, const QString& AWorkbookPart)
{
    return std::make_unique<TOoxmlReader>(std::move(AArchive), AWorkbookPart);
}
