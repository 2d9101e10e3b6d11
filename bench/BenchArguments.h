#pragma once

#include <QString>
#include <QStringList>

// The arguments the benchmarks of a register share:
//   FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,... [--runs N] [--locale NAME]
// "--time -" or "--money -" leaves that role unused; --locale names the regional settings the
// register's dates and amounts are written in (default de_DE: dd.mm.yyyy, decimal comma).
struct TBenchSettings {
    QString FileName;
    QString Time;
    QString Money;
    QStringList Used;
    int Runs = 5;
    QString Locale = QStringLiteral("de_DE");
};

// Throws std::invalid_argument naming what is wrong.
TBenchSettings ParseBenchArguments(const QStringList& AArgs);


// A project over ADataFile (AFolder/AName) with the settings' time and money columns and the
// used columns AUsed, so that opening it asks nothing; answers its path.
QString WriteBenchProject(const QString& AFolder, const QString& AName, const QString& ADataFile,
                          const TBenchSettings& ASettings, const QStringList& AUsed);
