#pragma once

#include "OpcPackage.h"
#include "WorkbookReader.h"

// The parts of an .xlsx package that every sheet shares.

// The shared strings table, in order.
std::vector<QString> ReadSharedStrings(const ZipArchive& AArchive, const QString& APartName);
// The number format of each cell format (cellXfs) and the custom number formats.
void ReadStyles(const ZipArchive& AArchive, const QString& APartName, TWorkbookGlobals& AGlobals);
