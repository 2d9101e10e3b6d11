#include "BenchArguments.h"

#include <algorithm>
#include <stdexcept>

TBenchArguments::TBenchArguments(const QStringList& AArgs, int AFiles, const QStringList& AOptions)
{
    if (AArgs.size() < AFiles)
        throw std::invalid_argument(AFiles == 1 ? "no file given" : "too few files given");
    FFiles = AArgs.mid(0, AFiles);
    const QStringList accepted = AOptions + QStringList{QStringLiteral("--runs"), QStringLiteral("--locale")};
    for (qsizetype i = AFiles; i < AArgs.size(); i += 2) {
        const QString& key = AArgs[i];
        if (!accepted.contains(key))
            throw std::invalid_argument("unknown option " + key.toStdString());
        if (i + 1 >= AArgs.size())
            throw std::invalid_argument("the option " + key.toStdString() + " without a value");
        FValues.insert(key, AArgs[i + 1]);
    }
}

int TBenchArguments::Number(const QString& AOption, int ADefault) const
{
    if (!Has(AOption))
        return ADefault;
    bool ok = false;
    const int number = Value(AOption).toInt(&ok);
    if (!ok)
        throw std::invalid_argument(AOption.toStdString() + " takes a whole number");
    return number;
}

int TBenchArguments::Runs() const
{
    return std::max(1, Number(QStringLiteral("--runs"), 5));
}

QStringList RegisterOptions()
{
    return {QStringLiteral("--time"), QStringLiteral("--money"), QStringLiteral("--used")};
}

TBenchSettings RegisterSettings(const TBenchArguments& AArgs)
{
    const auto role = [&AArgs](const char* AOption) {
        const QString value = AArgs.Value(QString::fromLatin1(AOption));
        return value == QLatin1String("-") ? QString() : value;
    };
    TBenchSettings settings;
    settings.FileName = AArgs.File();
    settings.Time = role("--time");
    settings.Money = role("--money");
    settings.Used = AArgs.Value(QStringLiteral("--used")).split(u',', Qt::SkipEmptyParts);
    settings.Runs = AArgs.Runs();
    settings.Locale = AArgs.Locale();
    if (settings.Used.isEmpty())
        throw std::invalid_argument("no used columns (--used)");
    return settings;
}
