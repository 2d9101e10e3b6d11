#pragma once

#include "OpcPackage.h"
#include "WorkbookReader.h"
#include "ZipArchive.h"

#include <QString>

#include <vector>

// The workbook-wide parts of an .xlsb package.

// Sheet names with their parts (empty when the relationship is missing), the active sheet and
// the date system, from the workbook part.
void ReadBiff12Workbook(const ZipArchive& AArchive, const QString& APart,
                        const TOpcRelationships& ARelationships, TWorkbookGlobals& AGlobals,
                        std::vector<QString>& ASheetParts);
// The shared strings in order; rich text gives its plain text.
std::vector<QString> ReadBiff12SharedStrings(const ZipArchive& AArchive, const QString& APart);
// The custom number formats and the number format of every cell format.
void ReadBiff12Styles(const ZipArchive& AArchive, const QString& APart, TWorkbookGlobals& AGlobals);
