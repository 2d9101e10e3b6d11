#pragma once

#include <QDate>
#include <QString>

// Writes the example data of one language into AFolder: Sales.csv and DB/SalesDataBase.sqlite
// (table Sales). English: comma-delimited, dates M/d/yyyy, "." decimals, UTF-8. Russian:
// semicolon-delimited, dates dd.MM.yyyy, "," decimals, UTF-8 with a byte-order mark.
// Throws std::runtime_error naming the file that cannot be written.
void WriteExamples(const QString& AFolder, bool ARussian, QDate AEndDate, int ARows);
