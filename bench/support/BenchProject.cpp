#include "BenchProject.h"

#include "IniFile.h"
#include "pvConstants.h"

QString WriteBenchProject(const QString& AFolder, const QString& AName, const QString& ADataFile,
                          const TBenchSettings& ASettings, const QStringList& AUsed)
{
    const QString path = AFolder + u'/' + AName;
    IniFile project(path);
    project.WriteString(SectionKernel, KeyFileName, ADataFile);
    if (!ASettings.Money.isEmpty())
        project.WriteString(SectionKernel, SMoney, ASettings.Money);
    if (!ASettings.Time.isEmpty())
        project.WriteString(SectionKernel, STime, ASettings.Time);
    for (const QString& column : AUsed)
        project.WriteString(SectionColumns, column, QString::number(DefColumnWidth));
    project.UpdateFile();
    return path;
}
