#pragma once

#include "OpcPackage.h"
#include "WorkbookReader.h"

// Streams the cells, merged ranges and autofilter of one worksheet part into ABuilder.
// ADate1904 serves the ISO dates that some writers store in place of serial numbers.
void ReadOoxmlSheet(const ZipArchive& AArchive, const QString& APartName, bool ADate1904,
                    TSheetBuilder& ABuilder);
