#pragma once

#include "WorkbookReader.h"
#include "ZipArchive.h"

#include <memory>

// The reader of .xlsb workbooks (BIFF12 records in a zip package), on the package opened.
std::unique_ptr<TWorkbookReader> CreateBiff12Reader(std::unique_ptr<ZipArchive> AArchive);
