#pragma once

#include "WorkbookReader.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The reader of .xls workbooks: BIFF8 (Excel 97 to 2003) and BIFF5/7 (Excel 5 and 95)
// in an OLE2 compound file.
std::unique_ptr<TWorkbookReader> CreateBiff8Reader(const QString& AFileName);
// The same on a file already in memory; AFileName only names it in errors.
std::unique_ptr<TWorkbookReader> CreateBiff8Reader(const QByteArray& AData, const QString& AFileName);
