#pragma once

#include "BiffGlobals.h"
#include "WorkbookReader.h"

#include <QByteArray>
#include <QString>

// Reads the cells, merged ranges and autofilter of sheet ASheet (0-based) into ABuilder.
void ReadBiffSheet(const QByteArray& AStream, TBiffWorkbook& ABook, int ASheet, TSheetBuilder& ABuilder,
                   const QString& AFileName);
