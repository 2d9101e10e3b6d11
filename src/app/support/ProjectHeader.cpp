#include "ProjectHeader.h"

#include "IniFile.h"
#include "pvConstants.h"

namespace {

const QString ProductVersion = QStringLiteral("2.0");
const QString EscapedEquals = QStringLiteral("%eq%");
const QString EscapedLineBreak = QStringLiteral("%ent%");
const QString LineBreak = QStringLiteral("\r\n");

QString EscapeEquals(QString AText)
{
    return AText.replace(u'=', EscapedEquals);
}

}  // namespace

void WriteProjectHeader(IniFile& AProject)
{
    AProject.WriteString(SectionHeader, KeyProductVersion, ProductVersion);
    AProject.WriteString(SectionHeader, KeyLanguage, CurrentLanguage);
}

void WriteProjectDatabase(IniFile& AProject, const QString& AConnectionString, const QString& ASql)
{
    AProject.WriteString(SectionHeader, KeyADOString, EscapeEquals(AConnectionString));
    // A query typed on this system breaks its lines with LF alone; every kind of break
    // must be escaped, or the rest of the query would land on lines of their own.
    QString sql = EscapeEquals(ASql);
    sql.replace(LineBreak, EscapedLineBreak);
    sql.replace(u'\n', EscapedLineBreak);
    sql.replace(u'\r', EscapedLineBreak);
    AProject.WriteString(SectionHeader, KeySQL, sql);
}

QString ProjectSql(const IniFile& AProject)
{
    QString sql = AProject.ReadString(SectionHeader, KeySQL, {});
    return sql.replace(EscapedEquals, QStringLiteral("=")).replace(EscapedLineBreak, LineBreak);
}

QString ProjectConnectionString(const IniFile& AProject, const QString& AProjectPath)
{
    QString connection = AProject.ReadString(SectionHeader, KeyADOString, AProjectPath);
    return connection.replace(EscapedEquals, QStringLiteral("="));
}
