#pragma once

#include "DataSet.h"
#include "FormatSettings.h"

#include <QString>

#include <memory>

// Runs the query ASql on the database of an ADO-style connection string (see
// ConnectionSettings): an SQLite file through SQLite itself (SqliteDataSet), any other
// database through Qt SQL (SqlDataSet). Throws DataAccessError.
std::unique_ptr<TDataSet> OpenDataSet(const QString& AConnectionString, const QString& ASql,
                                      const FormatSettings& AFormat);
