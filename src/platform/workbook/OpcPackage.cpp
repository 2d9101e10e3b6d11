#include "OpcPackage.h"

#include <QStringList>
#include <QUrl>

namespace {

QString RelationshipsPartOf(const QString& ASourcePart)
{
    const qsizetype slash = ASourcePart.lastIndexOf(u'/');
    return ASourcePart.left(slash + 1) + QStringLiteral("_rels/") + ASourcePart.mid(slash + 1)
           + QStringLiteral(".rels");
}

bool EndsWithTypeName(const QString& AType, QStringView ATypeName)
{
    return AType.endsWith(ATypeName, Qt::CaseInsensitive)
           && AType.size() > ATypeName.size()
           && AType.at(AType.size() - ATypeName.size() - 1) == u'/';
}

}  // namespace

TPartXmlReader::TPartXmlReader(const ZipArchive& AArchive, const QString& APartName)
    : FArchive(AArchive), FPartName(APartName), FStream(AArchive.OpenEntry(APartName))
{
    FXml.setDevice(FStream.get());
}

QXmlStreamReader::TokenType TPartXmlReader::ReadNext()
{
    const QXmlStreamReader::TokenType token = FXml.readNext();
    if (token == QXmlStreamReader::DTD)
        Fail(QStringLiteral("the part %1 is damaged (a document type definition at line %2)")
                 .arg(FPartName)
                 .arg(FXml.lineNumber()));
    return token;
}

bool TPartXmlReader::ReadToElement(QStringView ALocalName)
{
    while (!FXml.atEnd()) {
        if (ReadNext() == QXmlStreamReader::StartElement && FXml.name() == ALocalName)
            return true;
    }
    CheckError();
    return false;
}

void TPartXmlReader::CheckError() const
{
    if (!FStream->Failure().isEmpty())
        FArchive.Fail(*FStream);
    if (FXml.hasError()) {
        Fail(QStringLiteral("the part %1 is damaged (%2 at line %3)")
                 .arg(FPartName, FXml.errorString())
                 .arg(FXml.lineNumber()));
    }
}

void TPartXmlReader::Fail(const QString& AProblem) const
{
    FArchive.Fail(AProblem);
}

TOpcRelationships TOpcRelationships::Read(const ZipArchive& AArchive, const QString& ASourcePart)
{
    TOpcRelationships result;
    const QString relsPart = RelationshipsPartOf(ASourcePart);
    if (!AArchive.HasEntry(relsPart))
        return result;
    TPartXmlReader reader(AArchive, relsPart);
    while (reader.ReadToElement(u"Relationship")) {
        const QXmlStreamAttributes attributes = reader.Xml().attributes();
        TOpcRelationship item;
        item.Id = attributes.value(QLatin1String("Id")).toString();
        item.Type = attributes.value(QLatin1String("Type")).toString();
        item.External = attributes.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0;
        const QString target = attributes.value(QLatin1String("Target")).toString();
        item.Target = item.External ? target : ResolvePartName(ASourcePart, target);
        result.FItems.push_back(std::move(item));
    }
    return result;
}

QString TOpcRelationships::PartById(QStringView AId) const
{
    for (const TOpcRelationship& item : FItems) {
        if (!item.External && item.Id == AId)
            return item.Target;
    }
    return {};
}

QString TOpcRelationships::PartByType(QStringView ATypeName) const
{
    for (const TOpcRelationship& item : FItems) {
        if (!item.External && EndsWithTypeName(item.Type, ATypeName))
            return item.Target;
    }
    return {};
}

QString OfficeDocumentPart(const ZipArchive& AArchive)
{
    return TOpcRelationships::Read(AArchive, QString()).PartByType(u"officeDocument");
}

QString ResolvePartName(const QString& ASourcePart, const QString& ATarget)
{
    QString target = QUrl::fromPercentEncoding(ATarget.toUtf8());
    target.replace(u'\\', u'/');
    QStringList parts;
    if (!target.startsWith(u'/')) {
        parts = ASourcePart.split(u'/', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
    }
    for (const QString& segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (segment != u".") {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}
