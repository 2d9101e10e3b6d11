#pragma once

#include <QString>

#include <utility>
#include <vector>

// An ADO-style connection string ("Key=Value;Key=Value") mapped to a Qt SQL driver:
//   "Provider=SQLite;Data Source=FILE"                          QSQLITE (also without Provider)
//   "Provider=PostgreSQL;Host=…;Port=…;Database=…;User ID=…;Password=…"   QPSQL
//   "Driver=…;…" or "DSN=…;…" (optionally with Provider=MSDASQL)        QODBC, passed through
// Keys are matched without regard to case; values may be quoted with ' or " or ODBC's {…}
// (a doubled closing quote inside stands for one). Throws DataAccessError for an empty string, an unknown provider, a
// key the provider does not know or a malformed value.
struct ConnectionSettings {
    QString Driver;
    QString DatabaseName;
    QString HostName;
    int Port = -1;
    QString UserName;
    QString Password;
    QString ConnectOptions;
    // What an error text may say about the connection: the provider and the database or
    // data source, never the password.
    QString Description;

    static ConnectionSettings Parse(const QString& AConnectionString);
};

// The pairs of a connection string in order; keys trimmed, values unquoted.
std::vector<std::pair<QString, QString>> SplitConnectionString(const QString& AConnectionString);
