#pragma once

#include "WorkbookReader.h"

#include <QString>

#include <memory>

// The reader of .xlsb workbooks (BIFF12 records in a zip package).
std::unique_ptr<TWorkbookReader> CreateBiff12Reader(const QString& AFileName);
