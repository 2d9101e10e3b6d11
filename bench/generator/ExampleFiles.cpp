#include "ExampleFiles.h"

#include "CsvText.h"
#include "SalesRegister.h"
#include "SqliteTableWriter.h"

#include <QDir>
#include <QSaveFile>
#include <QVariant>

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const QString& AText)
{
    throw std::runtime_error(AText.toStdString());
}

QString AmountText(double AValue, bool ARussian)
{
    QString text = QString::number(AValue, 'f', 2);
    if (ARussian)
        text.replace(u'.', u',');
    return text;
}

void WriteCsv(const QString& AFileName, const std::vector<TSale>& ASales, bool ARussian)
{
    const TSalesVocabulary& w = ARussian ? TSalesVocabulary::Russian() : TSalesVocabulary::English();
    const char delimiter = ARussian ? ';' : ',';
    std::string text = ARussian ? "\xEF\xBB\xBF" : "";
    const auto line = [&](const QStringList& AFields) {
        for (int k = 0; k < AFields.size(); ++k) {
            if (k > 0)
                text += delimiter;
            AppendCsvField(text, AFields[k].toStdString(), delimiter);
        }
        text += "\r\n";
    };
    line(w.Columns);
    for (const TSale& s : ASales) {
        line({s.Date.toString(ARussian ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("M/d/yyyy")),
              AmountText(s.Amount, ARussian), w.Regions[s.Region], w.Managers[s.Manager],
              w.Products[s.Product], w.Categories[CategoryOf(s.Product)], w.Channels[s.Channel],
              w.Payments[s.Payment], w.Cities[s.City], QString::number(s.Quantity),
              s.Comment < 0 ? QString() : w.Comments[s.Comment]});
    }
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        Fail(QStringLiteral("Cannot write \"%1\": %2").arg(AFileName, file.errorString()));
}

void WriteSqlite(const QString& AFileName, const std::vector<TSale>& ASales, bool ARussian)
{
    const TSalesVocabulary& w = ARussian ? TSalesVocabulary::Russian() : TSalesVocabulary::English();
    QStringList columns;
    const char* types[] = {"DATE", "REAL", "TEXT", "TEXT", "TEXT", "TEXT", "TEXT", "TEXT", "TEXT", "INTEGER", "TEXT"};
    for (int k = 0; k < w.Columns.size(); ++k)
        columns << QStringLiteral("\"%1\" %2").arg(w.Columns[k], QLatin1String(types[k]));
    TSqliteTableWriter table(AFileName, QStringLiteral("Sales"), columns);
    for (const TSale& s : ASales) {
        table.Insert({s.Date.toString(Qt::ISODate), s.Amount, w.Regions[s.Region], w.Managers[s.Manager],
                      w.Products[s.Product], w.Categories[CategoryOf(s.Product)], w.Channels[s.Channel],
                      w.Payments[s.Payment], w.Cities[s.City], s.Quantity,
                      s.Comment < 0 ? QVariant() : QVariant(w.Comments[s.Comment])});
    }
    table.Finish();
}

}  // namespace

void WriteExamples(const QString& AFolder, bool ARussian, QDate AEndDate, int ARows)
{
    if (!QDir().mkpath(AFolder + QStringLiteral("/DB")))
        Fail(QStringLiteral("Cannot create the folder \"%1/DB\"").arg(AFolder));
    const std::vector<TSale> sales = MakeSalesRegister(AEndDate, ARows);
    WriteCsv(AFolder + QStringLiteral("/Sales.csv"), sales, ARussian);
    WriteSqlite(AFolder + QStringLiteral("/DB/SalesDataBase.sqlite"), sales, ARussian);
}
