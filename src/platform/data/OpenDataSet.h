#pragma once

#include "DataSet.h"
#include "FormatSettings.h"

#include <QString>

#include <memory>

class TQueryStop;

// Runs the query ASql on the database of an ADO-style connection string (see
// ConnectionSettings): an SQLite file through SQLite itself (SqliteDataSet), any other
// database through Qt SQL (SqlDataSet). A text of more than one statement, or none, is
// refused before the database is reached, alike on every database: a second statement could
// change the database behind a query that shows records. Throws DataAccessError, or
// QueryStopped once AStop (when given) is requested.
std::unique_ptr<TDataSet> OpenDataSet(const QString& AConnectionString, const QString& ASql,
                                      const FormatSettings& AFormat, TQueryStop* AStop = nullptr);
