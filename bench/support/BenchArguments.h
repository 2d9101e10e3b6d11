#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The arguments of a benchmark: its leading file names, then options that each take a value:
//   FILE... [--option VALUE]...
// Each benchmark names the options it accepts; every one accepts --runs N (how often each
// figure is measured, 5 unless given) and --locale NAME (the regional settings its data is
// written in, de_DE unless given: dd.mm.yyyy dates, decimal comma).
class TBenchArguments {
public:
    // AArgs without the program's name. Throws std::invalid_argument naming what is wrong.
    TBenchArguments(const QStringList& AArgs, int AFiles, const QStringList& AOptions);

    const QString& File(int AIndex = 0) const { return FFiles.at(AIndex); }
    bool Has(const QString& AOption) const { return FValues.contains(AOption); }
    QString Value(const QString& AOption, const QString& ADefault = QString()) const
    {
        return FValues.value(AOption, ADefault);
    }
    // A whole number; throws std::invalid_argument when the value is not one.
    int Number(const QString& AOption, int ADefault) const;
    int Runs() const;
    QString Locale() const { return Value(QStringLiteral("--locale"), QStringLiteral("de_DE")); }

private:
    QStringList FFiles;
    QMap<QString, QString> FValues;
};

// A register benchmark's file and columns:
//   FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,... [--runs N] [--locale NAME]
// "--time -" or "--money -" leaves that role unused.
struct TBenchSettings {
    QString FileName;
    QString Time;
    QString Money;
    QStringList Used;
    int Runs = 5;
    QString Locale;
};

// The options a register benchmark always takes.
QStringList RegisterOptions();
// Throws std::invalid_argument when no used column is given.
TBenchSettings RegisterSettings(const TBenchArguments& AArgs);
