#include "OpenDataSet.h"

#include "ConnectionString.h"
#include "SqlDataSet.h"
#include "SqlStatements.h"
#include "SqliteDataSet.h"
#include "pvConstants.h"

#include <span>

namespace {

// The dialects that may read a query on the driver: behind ODBC may stand any database.
std::span<const TSqlDialect> Dialects(const QString& ADriver)
{
    static constexpr TSqlDialect sqlite[] = {TSqlDialect::SQLite};
    static constexpr TSqlDialect postgres[] = {TSqlDialect::PostgreSQL};
    static constexpr TSqlDialect any[] = {TSqlDialect::PostgreSQL, TSqlDialect::SQLite, TSqlDialect::MySQL,
                                          TSqlDialect::SqlServer};
    if (ADriver == QLatin1String("QSQLITE"))
        return sqlite;
    if (ADriver == QLatin1String("QPSQL"))
        return postgres;
    return any;
}

}  // namespace

std::unique_ptr<TDataSet> OpenDataSet(const QString& AConnectionString, const QString& ASql,
                                      const FormatSettings& AFormat, TQueryStop* AStop)
{
    const ConnectionSettings settings = ConnectionSettings::Parse(AConnectionString);
    if (!IsOneSqlStatement(ASql, Dialects(settings.Driver)))
        throw DataAccessError(SQueryNotOneStatement.arg(settings.Description).toStdString());
    if (settings.Driver == QLatin1String("QSQLITE"))
        return std::make_unique<SqliteDataSet>(settings, ASql, AFormat, AStop);
    return std::make_unique<SqlDataSet>(AConnectionString, ASql, AFormat, AStop);
}
