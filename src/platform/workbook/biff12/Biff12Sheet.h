#pragma once

#include "WorkbookReader.h"
#include "ZipArchive.h"

#include <QString>

// Streams the cells, merged ranges and autofilter range of one .xlsb sheet part.
void ReadBiff12Sheet(const ZipArchive& AArchive, const QString& APart, TSheetBuilder& ABuilder);
