#pragma once

#include <QString>
#include <QXmlStreamReader>

// Texts of SpreadsheetML parts.

// Replaces the escapes "_xHHHH_" by the character they stand for ("_x000D_" is a carriage
// return, "_x005F_" an underscore that would otherwise start an escape).
QString DecodeEscapes(QString AText);
// The text of a string item (<si> or <is>) the reader stands on: its plain text, or its
// rich-text runs joined, without phonetic runs. Leaves the reader on the item's end.
// TReader: QXmlStreamReader or a reader with its members readNext, name, atEnd,
// readElementText and skipCurrentElement.
template <typename TReader>
QString ReadStringItem(TReader& AXml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !AXml.atEnd()) {
        switch (AXml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (AXml.name() == QLatin1String("t")) {
                text += AXml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (AXml.name() == QLatin1String("rPh") || AXml.name() == QLatin1String("phoneticPr")) {
                AXml.skipCurrentElement();
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return DecodeEscapes(std::move(text));
}
