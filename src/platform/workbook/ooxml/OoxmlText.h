#pragma once

#include <QString>
#include <QXmlStreamReader>

// Texts of SpreadsheetML parts.

// Replaces the escapes "_xHHHH_" by the character they stand for ("_x000D_" is a carriage
// return, "_x005F_" an underscore that would otherwise start an escape).
QString DecodeEscapes(QString AText);
// The text of a string item (<si> or <is>) the reader stands on: its plain text, or its
// rich-text runs joined, without phonetic runs. Leaves the reader on the item's end.
QString ReadStringItem(QXmlStreamReader& AXml);
