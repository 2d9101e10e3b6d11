#pragma once

#include <QDate>
#include <QString>

// Writes the benchmark register: a semicolon-delimited UTF-8 file with the columns Date
// (dd.mm.yyyy, in random order over three years ending at AEndDate), Amount (two decimals
// with a decimal comma, some negative), Region (12 values, about 3 % of them in another
// letter case), Manager (40), Product (300), Category (15), Channel (5), Payment (4), City
// (120, some with non-ASCII names), Quantity (1 to 50) and Comment (mostly unique).
// Throws std::runtime_error naming the file that cannot be written.
void WriteBenchmarkRegister(const QString& AFileName, int ARows, QDate AEndDate);
