// Times opening a delimited text file into the full model and a filter click on it.
//   tavrisol-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                  [--runs N] [--locale NAME] [--filter COLUMN] [--dump MODEL.txt]
// "--time -" or "--money -" leaves that role unused. The regional settings of --locale
// (default de_DE: dd.mm.yyyy dates, decimal comma) read the dates and amounts.
// Prints, each with its median, minimum and maximum over the runs: LoadFromFile with those
// settings, with its system and user time (and, on its own, reading the file into the table
// of strings), the time per row, AddFilter of the largest cluster of the first used text
// column (or of the column --filter names) and DeleteFiltersFrom(1), and the peak memory of
// each open. --dump writes the model
// as text (ModelText), so that the models of two builds can be compared with diff.

#include "BenchArguments.h"
#include "BenchFigures.h"
#include "BenchKernel.h"
#include "BenchModel.h"
#include "BenchProcess.h"
#include "DelimitedText.h"
#include "Finance.h"
#include "FormatSettings.h"
#include "KernelUserLink.h"
#include "MemoryAllocator.h"
#include "StringTable.h"
#include "TextFileDecoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::unique_ptr<TFinance> Open(const TBenchSettings& ASettings, const FormatSettings& AFormat)
{
    std::unique_ptr<TFinance> fin = NewBenchKernel(ASettings, AFormat);
    if (!fin->LoadFromFile(ASettings.FileName, nullptr))
        throw std::runtime_error("the kernel refused the file: no data rows, or a date or amount that does "
                                 "not convert with the regional settings of --locale "
                                 + ASettings.Locale.toStdString());
    return fin;
}

// The largest cluster of the column named AColumn, or of the first used text column.
TCluster* LargestCluster(TFinance& AFin, const QString& AColumn)
{
    for (TParameter* parameter : AFin.Parameters()) {
        if (parameter->ParameterType != ptString || parameter->ClustersInitial.empty())
            continue;
        if (!AColumn.isEmpty() && parameter->Name != AColumn)
            continue;
        return *std::max_element(parameter->ClustersInitial.begin(), parameter->ClustersInitial.end(),
                                 [](const TCluster* A, const TCluster* B) { return A->Count < B->Count; });
    }
    throw std::runtime_error(AColumn.isEmpty() ? std::string("no used text column with clusters")
                                               : "no used text column named \"" + AColumn.toStdString() + '"');
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    QCoreApplication app(argc, argv);
    try {
        const TBenchArguments args(app.arguments().mid(1), 1, RegisterOptions() << QStringLiteral("--dump")
                                                                                  << QStringLiteral("--filter"));
        const TBenchSettings settings = RegisterSettings(args);
        const FormatSettings format = FormatSettings::FromLocale(QLocale(settings.Locale));

        TRunFigures reads;
        for (int run = 0; run < settings.Runs; ++run) {
            TStringTable table;
            const TRunClock clock;
            ReadDelimitedTextFile(settings.FileName, u';', u'"', LegacyCodePage(QLocale::system()),
                                  FormatSettings::System(), table);
            reads.Add(clock.Elapsed());
        }

        TRunFigures opens;
        std::vector<double> peaks;
        std::unique_ptr<TFinance> fin;
        for (int run = 0; run < settings.Runs; ++run) {
            fin.reset();
            ResetPeakMemory();
            const TRunClock clock;
            fin = Open(settings, format);
            opens.Add(clock.Elapsed());
            peaks.push_back(PeakMegabytes());
        }
        if (args.Has(QStringLiteral("--dump")))
            WriteModelText(*fin, args.Value(QStringLiteral("--dump")));

        TCluster* filter = LargestCluster(*fin, args.Value(QStringLiteral("--filter")));
        const int allCount = fin->All()->Count;
        int filteredCount = 0;
        std::vector<double> adds;
        std::vector<double> deletes;
        for (int run = 0; run < std::max(settings.Runs, 5); ++run) {
            QElapsedTimer timer;
            timer.start();
            fin->AddFilter(filter);
            adds.push_back(Seconds(timer));
            filteredCount = fin->All()->Count;
            timer.restart();
            fin->DeleteFiltersFrom(1);
            deletes.push_back(Seconds(timer));
        }
        const double fileMegabytes = double(QFile(settings.FileName).size()) / (1024.0 * 1024.0);
        const int rows = int(fin->Timons().size());
        std::vector<double> microsecondsPerRow;
        for (const double seconds : opens.Wall())
            microsecondsPerRow.push_back(seconds * 1e6 / std::max(rows, 1));

        std::printf("file: %s, %.0f MB\n", qPrintable(settings.FileName), fileMegabytes);
        std::printf("rows: %d records, %d columns; filter \"%s\" of \"%s\": %d of %d records\n", rows, fin->Cols(),
                    qPrintable(filter->Name), qPrintable(filter->Parameter ? filter->Parameter->Name : QString()),
                    filteredCount, allCount);
        opens.Print("open (LoadFromFile, full model)");
        PrintSpread("    per row", microsecondsPerRow, "us", 3);
        reads.Print("reading into the table alone");
        PrintSeconds("filter click (AddFilter)", adds);
        PrintSeconds("filter removal (DeleteFiltersFrom(1))", deletes);
        PrintMegabytes("peak memory of an open", peaks);
        std::printf("peak memory of an open as a multiple of the file's size: %.2f\n",
                    Spread(peaks).Median / std::max(fileMegabytes, 1.0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-bench FILE --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--runs N] [--locale NAME] [--filter COLUMN] [--dump MODEL.txt]\n");
        return 1;
    }
    return 0;
}
