#pragma once

#include "BenchArguments.h"

#include <QString>
#include <QStringList>

// A project over ADataFile, written as AFolder/AName, with the settings' time and money columns
// and AUsed as the used columns: opening it through the window asks nothing.
QString WriteBenchProject(const QString& AFolder, const QString& AName, const QString& ADataFile,
                          const TBenchSettings& ASettings, const QStringList& AUsed);
