#pragma once

#include <QString>

class IniFile;

// The application's keys of a project's [Header]: the product version and language it was
// saved with, and for a database source the connection string and the query. An INI value
// holds neither "=" nor a line break, so both are written as "%eq%" and "%ent%".

void WriteProjectHeader(IniFile& AProject);
void WriteProjectDatabase(IniFile& AProject, const QString& AConnectionString, const QString& ASql);

// The query of a database project; empty for a project over a data file.
QString ProjectSql(const IniFile& AProject);
// The connection string of a database project; the project's own path when it names none.
QString ProjectConnectionString(const IniFile& AProject, const QString& AProjectPath);
