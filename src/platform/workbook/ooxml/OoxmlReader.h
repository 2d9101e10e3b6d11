#pragma once

#include "WorkbookReader.h"
#include "ZipArchive.h"

#include <QString>

#include <memory>

// The reader of .xlsx and .xlsm workbooks: SpreadsheetML parts in a zip package, found
// through the package's relationships. AWorkbookPart is the package's main part.
std::unique_ptr<TWorkbookReader> CreateOoxmlReader(std::unique_ptr<ZipArchive> AArchive,
                                                   const QString& AWorkbookPart);
