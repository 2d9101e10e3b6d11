#pragma once

#include "ZipArchive.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

// The parts of an Open Packaging Conventions package (.xlsx, .xlsm, .xlsb) and the
// relationships between them. Namespaces differ between the transitional and the strict
// dialect, so elements and relationship types are matched by their local names.

// Streams the XML of one part of the package. Tokens are read with ReadNext: it refuses a
// document type definition, whose nested entities could take hours to expand (no part of a
// workbook has one).
class TPartXmlReader {
public:
    TPartXmlReader(const ZipArchive& AArchive, const QString& APartName);

    // For reading attributes, texts and skipping elements once the root element is reached.
    QXmlStreamReader& Xml() { return FXml; }
    const QString& PartName() const { return FPartName; }
    QXmlStreamReader::TokenType ReadNext();
    // Moves to the next start element with that local name, or to the end; false at the end.
    bool ReadToElement(QStringView ALocalName);
    // Throws when the XML or the entry beneath it is damaged.
    void CheckError() const;
    [[noreturn]] void Fail(const QString& AProblem) const;

private:
    const ZipArchive& FArchive;
    QString FPartName;
    std::unique_ptr<ZipEntryStream> FStream;
    QXmlStreamReader FXml;
};

struct TOpcRelationship {
    QString Id;
    QString Type;
    QString Target;  // the part name, resolved against the source part
    bool External = false;
};

// The relationships of one part (or of the package itself).
class TOpcRelationships {
public:
    // Reads the relationships of ASourcePart ("" for the package); none when the package
    // holds no relationships part for it.
    static TOpcRelationships Read(const ZipArchive& AArchive, const QString& ASourcePart);

    // The part that a relationship id names; empty when there is none.
    QString PartById(QStringView AId) const;
    // The part of the first relationship whose type ends with "/" + ATypeName.
    QString PartByType(QStringView ATypeName) const;
    const std::vector<TOpcRelationship>& Items() const { return FItems; }

private:
    std::vector<TOpcRelationship> FItems;
};

// The main part of the package (the workbook), named by its officeDocument relationship;
// empty when the package has none.
QString OfficeDocumentPart(const ZipArchive& AArchive);
// A relationship target as a part name: relative targets are taken from the source part's
// folder, absolute ones from the package root; "." and ".." are resolved.
QString ResolvePartName(const QString& ASourcePart, const QString& ATarget);
