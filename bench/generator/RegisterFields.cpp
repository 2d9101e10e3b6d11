#include "RegisterFields.h"

#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

void AppendNumber(std::string& AText, long long AValue, int AWidth)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", AWidth, AValue);
    AText += buffer;
}

TRegisterDays::TRegisterDays(QDate AEndDate) : FFirst(AEndDate.addYears(-3).addDays(1))
{
    FDays = int(FFirst.daysTo(AEndDate)) + 1;
}

QDate TRegisterDays::RandomDay(TRandom& ARandom) const
{
    return FFirst.addDays(ARandom.Below(FDays));
}

void TRegisterDays::AppendRandomDate(std::string& AText, TRandom& ARandom) const
{
    AppendDate(AText, RandomDay(ARandom));
}

void AppendDate(std::string& AText, QDate ADate)
{
    AppendNumber(AText, ADate.day(), 2);
    AText += '.';
    AppendNumber(AText, ADate.month(), 2);
    AText += '.';
    AppendNumber(AText, ADate.year());
}

void TRegisterDays::AppendDateAndAmount(std::string& AText, TRandom& ARandom) const
{
    AppendRandomDate(AText, ARandom);
    AText += ';';
    AppendRandomAmount(AText, ARandom);
    AText += ';';
}

long long RandomCents(TRandom& ARandom)
{
    const long long cents = 100 + (long long)(ARandom.Next() % 5000000);
    return ARandom.Percent(5) ? -cents / 10 : cents;
}

void AppendCents(std::string& AText, long long ACents)
{
    if (ACents < 0)
        AText += '-';
    AppendNumber(AText, std::llabs(ACents) / 100);
    AText += ',';
    AppendNumber(AText, std::llabs(ACents) % 100, 2);
}

void AppendRandomAmount(std::string& AText, TRandom& ARandom)
{
    AppendCents(AText, RandomCents(ARandom));
}

const std::vector<std::string>& RegionNames()
{
    static const std::vector<std::string> names = {"North", "North-East", "East", "South-East", "South",
                                                   "South-West", "West", "North-West", "Central", "Capital",
                                                   "Islands", "Overseas"};
    return names;
}

void WriteTextFile(const QString& AFileName, const std::string& AText)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(AText.data(), qint64(AText.size())) != qint64(AText.size())
        || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write \"%1\": %2").arg(AFileName, file.errorString()).toStdString());
}
