#include "OoxmlGlobalParts.h"

#include "FastPartReader.h"
#include "OoxmlText.h"

#include <algorithm>

namespace {

// Reserving ahead for what a part announces, but no further than this.
constexpr int MaxReservation = 1 << 20;

int IntAttribute(const QXmlStreamAttributes& AAttributes, QLatin1String AName, int ADefault)
{
    bool ok = false;
    const int value = AAttributes.value(AName).toInt(&ok);
    return ok ? value : ADefault;
}

}  // namespace

// A table of many strings is as large as a sheet: it is read as fast as one.
std::vector<QString> ReadSharedStrings(const ZipArchive& AArchive, const QString& APartName)
{
    std::vector<QString> strings;
    TFastPartReader part(AArchive, APartName);
    TFastXmlReader& xml = part.Xml();
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("sst")) {
            bool ok = false;
            const int count = xml.rawAttribute(QLatin1String("uniqueCount")).toByteArray().toInt(&ok);
            if (ok)
                strings.reserve(std::size_t(std::clamp(count, 0, MaxReservation)));
        } else if (xml.name() == QLatin1String("si")) {
            strings.push_back(ReadStringItem(xml));
        }
    }
    return strings;
}

void ReadStyles(const ZipArchive& AArchive, const QString& APartName, TWorkbookGlobals& AGlobals)
{
    TPartXmlReader reader(AArchive, APartName);
    QXmlStreamReader& xml = reader.Xml();
    // numFmt elements also stand in differential formats, and xf elements in the cell style
    // formats: only those inside numFmts and cellXfs count.
    bool inNumFmts = false;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.ReadNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"numFmts")
                inNumFmts = false;
            else if (xml.name() == u"cellXfs")
                inCellXfs = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"numFmts") {
            inNumFmts = true;
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"numFmt" && inNumFmts) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int id = IntAttribute(attributes, QLatin1String("numFmtId"), -1);
            if (id >= 0)
                AGlobals.NumberFormats[id] = DecodeEscapes(attributes.value(QLatin1String("formatCode")).toString());
        } else if (name == u"xf" && inCellXfs) {
            AGlobals.XfNumberFormat.push_back(IntAttribute(xml.attributes(), QLatin1String("numFmtId"), 0));
            xml.skipCurrentElement();
        }
    }
    reader.CheckError();
}
