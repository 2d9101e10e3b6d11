#pragma once

#include "ZipParts.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <stdexcept>
#include <vector>

// One part of a written zip package, and the attributes of its XML elements.
namespace PackagePart {

inline QByteArray Read(const QString& AFileName, const QString& APart)
{
    for (const auto& [name, data] : ZipParts::Read(AFileName)) {
        if (name == APart)
            return data;
    }
    throw std::runtime_error("no part " + APart.toStdString() + " in " + AFileName.toStdString());
}

inline bool Has(const QString& AFileName, const QString& APart)
{
    for (const auto& part : ZipParts::Read(AFileName)) {
        if (part.first == APart)
            return true;
    }
    return false;
}

// The attributes of every element with that qualified name, in document order.
inline std::vector<QXmlStreamAttributes> Elements(const QByteArray& AXml, const QString& AQualifiedName)
{
    std::vector<QXmlStreamAttributes> found;
    QXmlStreamReader xml(AXml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == AQualifiedName)
            found.push_back(xml.attributes());
    }
    if (xml.hasError())
        throw std::runtime_error("malformed XML: " + xml.errorString().toStdString());
    return found;
}

}  // namespace PackagePart
