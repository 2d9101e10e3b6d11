#pragma once

#include "Random.h"

#include <QDate>
#include <QString>

#include <string>
#include <vector>

// The pieces the benchmark files share: fields written as a German register writes them
// (dd.mm.yyyy dates, amounts with a decimal comma), the region names, and the file write.

// AValue in decimal, padded with zeros to AWidth digits.
void AppendNumber(std::string& AText, long long AValue, int AWidth = 0);

// The days of the three years that end at a date, from which the rows draw their dates.
class TRegisterDays {
public:
    explicit TRegisterDays(QDate AEndDate);
    QDate RandomDay(TRandom& ARandom) const;
    // A random day of the three years as dd.mm.yyyy.
    void AppendRandomDate(std::string& AText, TRandom& ARandom) const;
    // The first two fields of a register row, each with its delimiter: a random date and amount.
    void AppendDateAndAmount(std::string& AText, TRandom& ARandom) const;

private:
    QDate FFirst;
    int FDays = 0;
};

// ADate as dd.mm.yyyy.
void AppendDate(std::string& AText, QDate ADate);
// A random amount in cents of up to 50,000.00; one in twenty a smaller negative one.
long long RandomCents(TRandom& ARandom);
// An amount in cents with two decimals after a decimal comma.
void AppendCents(std::string& AText, long long ACents);
// A random amount of up to 50,000.00 with a decimal comma; one in twenty a smaller negative one.
void AppendRandomAmount(std::string& AText, TRandom& ARandom);

const std::vector<std::string>& RegionNames();

// Writes AText as the whole file; throws std::runtime_error naming a file that cannot be written.
void WriteTextFile(const QString& AFileName, const std::string& AText);
