// Times opening the result of a database query into the full model, from SQLite and from a
// PostgreSQL server, beside the same records from a delimited text file.
//   tavrisol-db-bench DATABASE.sqlite --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                     [--file REGISTER.csv] [--postgres on|off] [--runs N] [--locale NAME]
//                     [--dump MODEL.txt]
// The query is "SELECT * FROM Sales". Write the database and the file of the same records with
//   tavrisol-datagen benchmark DATABASE.sqlite --rows N --end-date D
//   tavrisol-datagen benchmark REGISTER.csv --rows N --end-date D
// Unless --postgres is off, a throw-away PostgreSQL server is started as the tests start one,
// the table Sales copied into it, and the same query timed there. Each run opens every source
// in turn, so that all see the same load. Prints, for each source and with the median,
// minimum and maximum over the runs: the open (the query run and read on a thread of its own
// and LoadFromQuery, as the program opens it, or LoadFromFile, up to the full model) with its system and user time, the time per row,
// reading into the table alone, and the peak memory of an open; then each database's open as
// a multiple of the file's, run by run. --dump MODEL.txt writes each source's model as text
// (ModelText) into MODEL-file.txt, MODEL-sqlite.txt and MODEL-postgres.txt.

#include "BenchArguments.h"
#include "BenchFigures.h"
#include "BenchKernel.h"
#include "BenchModel.h"
#include "BenchProcess.h"
#include "DelimitedText.h"
#include "Finance.h"
#include "FormatSettings.h"
#include "MemoryAllocator.h"
#include "PostgresCopy.h"
#include "QueryReading.h"
#include "PostgresServer.h"
#include "StringTable.h"
#include "TextFileDecoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const QString Query = QStringLiteral("SELECT * FROM Sales");

// One source of the same records, and what was measured on it.
struct TSource {
    QString Name;      // for the figures
    QString DumpName;  // for the model's file
    std::function<bool(TFinance&)> Open;
    std::function<void(TStringTable&)> ReadTable;
    TRunFigures Opens;
    TRunFigures Reads;
    std::vector<double> Peaks;
    int Records = 0;
    int Columns = 0;
};

TSource FileSource(const QString& AFileName, const FormatSettings& AFormat)
{
    TSource source;
    source.Name = QStringLiteral("file ") + QFileInfo(AFileName).fileName();
    source.DumpName = QStringLiteral("file");
    source.Open = [AFileName](TFinance& AFin) { return AFin.LoadFromFile(AFileName, nullptr); };
    source.ReadTable = [AFileName, AFormat](TStringTable& ATable) {
        ReadDelimitedTextFile(AFileName, u';', u'"', LegacyCodePage(QLocale::system()), AFormat, ATable);
    };
    return source;
}

TSource DatabaseSource(const QString& AName, const QString& ADumpName, const QString& AConnection,
                       const FormatSettings& AFormat)
{
    TSource source;
    source.Name = AName;
    source.DumpName = ADumpName;
    // The query is run again for each open, as the program runs it for each open.
    source.Open = [AConnection, AFormat](TFinance& AFin) {
        TQueryReading query(AConnection, Query, AFormat);
        return AFin.LoadFromQuery(query, nullptr, true);
    };
    source.ReadTable = [AConnection, AFormat](TStringTable& ATable) {
        ATable = TQueryReading(AConnection, Query, AFormat).TakeTable();
    };
    return source;
}

QString DumpFile(const QString& AModelFile, const QString& ASource)
{
    const QFileInfo file(AModelFile);
    return file.path() + u'/' + file.completeBaseName() + u'-' + ASource + u'.' + file.suffix();
}

void PrintSource(const TSource& ASource)
{
    std::printf("\n%s: %d records, %d columns\n", qPrintable(ASource.Name), ASource.Records, ASource.Columns);
    ASource.Opens.Print("open (query or file, full model)");
    std::vector<double> microsecondsPerRow;
    for (const double seconds : ASource.Opens.Wall())
        microsecondsPerRow.push_back(seconds * 1e6 / std::max(ASource.Records, 1));
    PrintSpread("    per row", microsecondsPerRow, "us", 3);
    ASource.Reads.Print("reading into the table alone");
    PrintMegabytes("peak memory of an open", ASource.Peaks);
}

// Each run's open of ASource as a multiple of that run's open of the file.
void PrintMultiple(const TSource& ASource, const TSource& AFile)
{
    std::vector<double> multiples;
    for (std::size_t run = 0; run < ASource.Opens.Wall().size(); ++run)
        multiples.push_back(ASource.Opens.Wall()[run] / AFile.Opens.Wall()[run]);
    const QByteArray label = (ASource.Name.section(u' ', 0, 0) + QStringLiteral(" open / file open")).toUtf8();
    PrintSpread(label.constData(), multiples, "x", 2);
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    QCoreApplication app(argc, argv);
    try {
        const TBenchArguments args(app.arguments().mid(1), 1,
                                   RegisterOptions() << QStringLiteral("--file") << QStringLiteral("--postgres")
                                                     << QStringLiteral("--dump"));
        const TBenchSettings settings = RegisterSettings(args);
        const FormatSettings format = FormatSettings::FromLocale(QLocale(settings.Locale));
        const QString database = settings.FileName;
        if (!QFileInfo::exists(database))
            throw std::runtime_error("no database " + database.toStdString());

        std::vector<TSource> sources;
        if (args.Has(QStringLiteral("--file")))
            sources.push_back(FileSource(args.Value(QStringLiteral("--file")), format));
        sources.push_back(DatabaseSource(QStringLiteral("SQLite ") + QFileInfo(database).fileName(),
                                         QStringLiteral("sqlite"),
                                         QStringLiteral("Provider=SQLite;Data Source=") + database, format));
        PostgresServer server;
        if (args.Value(QStringLiteral("--postgres"), QStringLiteral("on")) != QLatin1String("off")) {
            if (!server.Start())
                throw std::runtime_error("no PostgreSQL server (--postgres off to go without): "
                                         + server.SkipReason().toStdString());
            QElapsedTimer copy;
            copy.start();
            CopyTableToPostgres(database, QStringLiteral("Sales"), server);
            std::printf("PostgreSQL server on 127.0.0.1:%d, the table copied in %.1f s\n", server.Port(), Seconds(copy));
            sources.push_back(DatabaseSource(QStringLiteral("PostgreSQL server"), QStringLiteral("postgres"),
                                             server.ConnectionString(), format));
        }

        for (int run = 0; run < settings.Runs; ++run) {
            for (TSource& source : sources) {
                TStringTable table;
                const TRunClock clock;
                source.ReadTable(table);
                source.Reads.Add(clock.Elapsed());
            }
        }
        for (int run = 0; run < settings.Runs; ++run) {
            for (TSource& source : sources) {
                ResetPeakMemory();
                const TRunClock clock;
                std::unique_ptr<TFinance> fin = NewBenchKernel(settings, format);
                if (!source.Open(*fin))
                    throw std::runtime_error("the kernel refused " + source.Name.toStdString()
                                             + ": no records, or a date or amount that does not convert with the "
                                               "regional settings of --locale");
                source.Opens.Add(clock.Elapsed());
                source.Peaks.push_back(PeakMegabytes());
                source.Records = int(fin->Timons().size());
                source.Columns = fin->Cols();
                if (run == 0 && args.Has(QStringLiteral("--dump")))
                    WriteModelText(*fin, DumpFile(args.Value(QStringLiteral("--dump")), source.DumpName));
            }
        }

        for (const TSource& source : sources)
            PrintSource(source);
        if (args.Has(QStringLiteral("--file"))) {
            std::printf("\n");
            for (std::size_t i = 1; i < sources.size(); ++i)
                PrintMultiple(sources[i], sources[0]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-db-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-db-bench DATABASE.sqlite --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--file REGISTER.csv] [--postgres on|off] [--runs N] [--locale NAME] "
                             "[--dump MODEL.txt]\n");
        return 1;
    }
    return 0;
}
