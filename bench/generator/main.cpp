// Writes the example data and the benchmark register.
//   tavrisol-datagen examples FOLDER [--end-date yyyy-MM-dd] [--rows N]
//       FOLDER/en and FOLDER/ru: Sales.csv and DB/SalesDataBase.sqlite
//   tavrisol-datagen benchmark FILE [--end-date yyyy-MM-dd] [--rows N]
//       the semicolon-delimited register, 1,000,000 rows unless --rows says otherwise; a FILE
//       ending in .sqlite gets the same records as the table Sales of an SQLite database;
//       --columns Date,Amount,... keeps only the columns named, in that order
//   tavrisol-datagen workbook FILE [--end-date yyyy-MM-dd] [--rows N] [--distinct-comments]
//       the example register as a workbook, 1,000,000 rows unless --rows says otherwise, in the
//       format of FILE's suffix: .xlsx (with a title, a two-row header and a total row), .xlsb,
//       or .xls (at most 65,535 rows; a plain header and data). --distinct-comments gives nine
//       rows in ten a comment of their own.
//   tavrisol-datagen distinct FILE [--end-date yyyy-MM-dd] [--rows N] [--notes N]
//       Date;Amount;Region;Note, 1,000,000 rows unless --rows says otherwise, each row's note
//       its own, or drawn from N notes with --notes N
//   tavrisol-datagen wide FILE [--rows N] [--columns N]
//       a table of mostly distinct cells, 10,000 rows of 400 columns unless told otherwise
// The same arguments give the same files.

#include "BenchmarkRegister.h"
#include "ExampleFiles.h"
#include "RegisterSheet.h"
#include "SalesWorkbook.h"
#include "ShapeFiles.h"
#include "XlsWriter.h"
#include "XlsbWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tavrisol-datagen examples FOLDER [--end-date yyyy-MM-dd] [--rows N]\n"
                         "       tavrisol-datagen benchmark FILE|FILE.sqlite [--end-date yyyy-MM-dd] [--rows N] "
                         "[--columns NAME,...]\n"
                         "       tavrisol-datagen workbook FILE.xlsx|.xlsb|.xls [--end-date yyyy-MM-dd] [--rows N] "
                         "[--distinct-comments]\n"
                         "       tavrisol-datagen distinct FILE [--end-date yyyy-MM-dd] [--rows N] [--notes N]\n"
                         "       tavrisol-datagen wide FILE [--rows N] [--columns N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Usage();
    const QString& command = args[0];
    const QString& target = args[1];
    QDate endDate = QDate::currentDate();
    int rows = command == QLatin1String("examples") ? 3000 : command == QLatin1String("wide") ? 10000 : 1000000;
    int notes = 0;
    int wideColumns = 400;
    bool distinctComments = false;
    QStringList columns;
    for (int i = 2; i < args.size(); i += 2) {
        if (args[i] == QLatin1String("--distinct-comments")) {
            distinctComments = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size())
            return Usage();
        bool ok = true;
        if (args[i] == QLatin1String("--end-date"))
            endDate = QDate::fromString(args[i + 1], Qt::ISODate);
        else if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt(&ok);
        else if (args[i] == QLatin1String("--notes"))
            notes = args[i + 1].toInt(&ok);
        else if (args[i] == QLatin1String("--columns") && command == QLatin1String("wide"))
            wideColumns = args[i + 1].toInt(&ok);
        else if (args[i] == QLatin1String("--columns"))
            columns = args[i + 1].split(u',', Qt::SkipEmptyParts);
        else
            return Usage();
        if (!ok || rows < 1 || notes < 0 || wideColumns < 1 || !endDate.isValid())
            return Usage();
    }
    try {
        if (command == QLatin1String("examples")) {
            WriteExamples(target + QStringLiteral("/en"), false, endDate, rows);
            WriteExamples(target + QStringLiteral("/ru"), true, endDate, rows);
            WriteSalesWorkbook(target + QStringLiteral("/en/Sales.xlsx"), false, endDate, rows);
            WriteSalesWorkbook(target + QStringLiteral("/ru/Sales.xlsx"), true, endDate, rows);
        } else if (command == QLatin1String("workbook")) {
            const QString suffix = target.section(u'.', -1).toLower();
            if (suffix == QLatin1String("xlsb"))
                WriteXlsbRegister(target, TRegisterSheet(endDate, rows, distinctComments));
            else if (suffix == QLatin1String("xls"))
                WriteXlsRegister(target, TRegisterSheet(endDate, rows, distinctComments));
            else
                WriteSalesWorkbook(target, false, endDate, rows, distinctComments);
        } else if (command == QLatin1String("benchmark")) {
            if (target.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
                WriteBenchmarkDatabase(target, rows, endDate, columns);
            else
                WriteBenchmarkRegister(target, rows, endDate, columns);
        } else if (command == QLatin1String("distinct")) {
            WriteDistinctNotes(target, rows, notes, endDate);
        } else if (command == QLatin1String("wide")) {
            WriteWideTable(target, rows, wideColumns);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
