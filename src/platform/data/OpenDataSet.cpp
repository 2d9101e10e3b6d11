#include "OpenDataSet.h"

#include "ConnectionString.h"
#include "SqlDataSet.h"
#include "SqliteDataSet.h"

std::unique_ptr<TDataSet> OpenDataSet(const QString& AConnectionString, const QString& ASql,
                                      const FormatSettings& AFormat)
{
    const ConnectionSettings settings = ConnectionSettings::Parse(AConnectionString);
    if (settings.Driver == QLatin1String("QSQLITE"))
        return std::make_unique<SqliteDataSet>(settings, ASql, AFormat);
    return std::make_unique<SqlDataSet>(AConnectionString, ASql, AFormat);
}
