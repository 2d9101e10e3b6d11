/*
 * Turns the benchmarks' command line into TBenchSettings and writes a project file from such
 * settings, so that the program opens the register without asking. ParseBenchArguments checks the
 * option layout, and WriteBenchProject records the data file, the money and time columns, and each
 * used column under its sections.
 */
#include "BenchArguments.h"

#include "IniFile.h"
#include "pvConstants.h"

#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

TBenchSettings ParseBenchArguments(const QStringList& AArgs)
{
    TBenchSettings settings;
    if (AArgs.isEmpty())
        throw std::invalid_argument("no file given");
    settings.FileName = AArgs[0];
    // FILE is followed by key and value pairs, so the step is two; a trailing key without a value
    // ends the loop and is caught below.
    for (int i = 1; i + 1 < AArgs.size(); i += 2) {
        const QString& key = AArgs[i];
        const QString& value = AArgs[i + 1];
        if (key == QLatin1String("--time"))
            settings.Time = value == QLatin1String("-") ? QString() : value;
        else if (key == QLatin1String("--money"))
            settings.Money = value == QLatin1String("-") ? QString() : value;
        else if (key == QLatin1String("--used"))
            settings.Used = value.split(u',', Qt::SkipEmptyParts);
        else if (key == QLatin1String("--runs"))
            settings.Runs = std::max(1, value.toInt());
        else if (key == QLatin1String("--locale"))
            settings.Locale = value;
        else
            throw std::invalid_argument("unknown option " + key.toStdString());
    }
    // FILE plus whole pairs makes an odd count; "FILE --runs" gives 2 and throws.
    if (AArgs.size() % 2 == 0)
        throw std::invalid_argument("an option without a value");
    if (settings.Used.isEmpty())
        throw std::invalid_argument("no used columns (--used)");
    return settings;
}


QString WriteBenchProject(const QString& AFolder, const QString& AName, const QString& ADataFile,
                          const TBenchSettings& ASettings, const QStringList& AUsed)
{
    const QString path = AFolder + u'/' + AName;
    IniFile project(path);
    project.WriteString(SectionKernel, KeyFileName, ADataFile);
    // "-" was parsed to empty, so an unused role writes no key at all.
    if (!ASettings.Money.isEmpty())
        project.WriteString(SectionKernel, SMoney, ASettings.Money);
    if (!ASettings.Time.isEmpty())
        project.WriteString(SectionKernel, STime, ASettings.Time);
    for (const QString& column : AUsed)
        project.WriteString(SectionColumns, column, QString::number(DefColumnWidth));
    // Writes the file to disk before its path is returned.
    project.UpdateFile();
    return path;
}
