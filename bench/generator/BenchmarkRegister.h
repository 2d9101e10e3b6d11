#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// The benchmark register: the columns Date (in random order over three years ending at the
// end date), Amount (two decimals, some negative), Region (12 values, about 3 % of them in
// another letter case), Manager (40), Product (300), Category (15), Channel (5), Payment (4),
// City (120, some with non-ASCII names), Quantity (1 to 50) and Comment (mostly unique).
// The same rows and end date give the same records.
struct TBenchmarkRecord {
    QDate Date;
    long long Cents = 0;
    std::string Region;
    std::string Manager;
    std::string Product;
    std::string Category;
    std::string Channel;
    std::string Payment;
    std::string City;
    int Quantity = 0;
    std::string Comment;
};

// Calls AEach with each record in turn (the same object, refilled).
void ForEachBenchmarkRecord(int ARows, QDate AEndDate, const std::function<void(const TBenchmarkRecord&)>& AEach);

// The register as a semicolon-delimited UTF-8 file: dates dd.mm.yyyy, amounts with a
// decimal comma; only AColumns, in that order, unless it is empty. Throws std::runtime_error
// naming the file that cannot be written or a column the register does not have.
void WriteBenchmarkRegister(const QString& AFileName, int ARows, QDate AEndDate, const QStringList& AColumns = {});
// The register as the table Sales of a new SQLite database: Date DATE (ISO 8601 text, as
// SQLite keeps dates), Amount REAL, Quantity INTEGER, the others TEXT; only AColumns unless it
// is empty. Throws as WriteBenchmarkRegister.
void WriteBenchmarkDatabase(const QString& AFileName, int ARows, QDate AEndDate, const QStringList& AColumns = {});
