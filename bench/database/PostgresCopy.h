#pragma once

#include <QString>

class PostgresServer;

// Copies the table ATable of the SQLite database ASqliteFile into AServer's database: a table
// of the same name and column names, each column of the PostgreSQL type that its SQLite type
// stands for (DATE a date, REAL a double, INTEGER a bigint, anything else text), the rows sent
// through psql's COPY. Throws std::runtime_error with the database's or psql's message.
void CopyTableToPostgres(const QString& ASqliteFile, const QString& ATable, const PostgresServer& AServer);
