// Times opening a delimited text file into the full model and a filter click on it.
//   tavrisol-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                  [--runs N] [--locale NAME]
// "--time -" or "--money -" leaves that role unused. The regional settings of --locale
// (default de_DE: dd.mm.yyyy dates, decimal comma) read the dates and amounts.
// Prints the median time of LoadFromFile with those settings (and, of that, of reading the
// file into the table of strings), of AddFilter of the largest cluster of the first used
// text column and of DeleteFiltersFrom(1), and the peak memory.

#include "BenchStatistics.h"
#include "BenchArguments.h"
#include "DelimitedText.h"
#include "Finance.h"
#include "FormatSettings.h"
#include "KernelUserLink.h"
#include "StringTable.h"
#include "TextFileDecoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TParameter* ParameterNamed(TFinance& AFin, const QString& AName)
{
    for (const auto& parameter : AFin.ParametersInitial()) {
        if (parameter->Name == AName)
            return parameter.get();
    }
    throw std::runtime_error("no column named \"" + AName.toStdString() + "\" in the file");
}

// What the Options dialog does on OK: time column first, then the used columns.
bool ApplySettings(TFinance& AFin, const TBenchSettings& ASettings)
{
    std::vector<TParameter*>& parameters = AFin.Parameters();
    parameters.clear();
    TParameter* time = ASettings.Time.isEmpty() ? nullptr : ParameterNamed(AFin, ASettings.Time);
    TParameter* money = ASettings.Money.isEmpty() ? nullptr : ParameterNamed(AFin, ASettings.Money);
    if (time) {
        time->ParameterType = ptDate;
        parameters.push_back(time);
    }
    if (money)
        money->ParameterType = ptSum;
    for (const QString& name : ASettings.Used) {
        TParameter* parameter = ParameterNamed(AFin, name);
        if (parameter != time && parameter != money)
            parameters.push_back(parameter);
    }
    AFin.SetParameterTime(time);
    AFin.SetParameterMoney(money);
    AFin.SetMoneyIndex(-1);
    return true;
}

std::unique_ptr<TFinance> Open(const TBenchSettings& ASettings, const FormatSettings& AFormat)
{
    auto fin = std::make_unique<TFinance>();
    fin->SetFormat(AFormat);
    fin->OnShowSettings = [&ASettings](TFinance* AKernel) { return ApplySettings(*AKernel, ASettings); };
    if (!fin->LoadFromFile(ASettings.FileName, nullptr))
        throw std::runtime_error("the kernel refused the file: no data rows, or a date or amount that does "
                                 "not convert with the regional settings of --locale "
                                 + ASettings.Locale.toStdString());
    return fin;
}

TCluster* LargestClusterOfFirstTextColumn(TFinance& AFin)
{
    for (TParameter* parameter : AFin.Parameters()) {
        if (parameter->ParameterType != ptString || parameter->ClustersInitial.empty())
            continue;
        return *std::max_element(parameter->ClustersInitial.begin(), parameter->ClustersInitial.end(),
                                 [](const TCluster* A, const TCluster* B) { return A->Count < B->Count; });
    }
    throw std::runtime_error("no used text column with clusters");
}


}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const TBenchSettings settings = ParseBenchArguments(app.arguments().mid(1));
        const FormatSettings format = FormatSettings::FromLocale(QLocale(settings.Locale));

        std::vector<double> reads;
        for (int run = 0; run < settings.Runs; ++run) {
            TStringTable table;
            QElapsedTimer timer;
            timer.start();
            ReadDelimitedTextFile(settings.FileName, u';', u'"', LegacyCodePage(QLocale::system()), table);
            reads.push_back(Seconds(timer));
        }

        std::vector<double> opens;
        std::unique_ptr<TFinance> fin;
        for (int run = 0; run < settings.Runs; ++run) {
            fin.reset();
            QElapsedTimer timer;
            timer.start();
            fin = Open(settings, format);
            opens.push_back(Seconds(timer));
        }

        TCluster* filter = LargestClusterOfFirstTextColumn(*fin);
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

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("file: %s\n", qPrintable(settings.FileName));
        std::printf("rows: %d records, %d columns; filter \"%s\" of \"%s\": %d of %d records\n",
                    int(fin->Timons().size()), fin->Cols(), qPrintable(filter->Name),
                    qPrintable(filter->Parameter ? filter->Parameter->Name : QString()), filteredCount,
                    allCount);
        std::printf("open (LoadFromFile, full model): median %.3f s  [runs: %s]\n", Median(opens),
                    qPrintable(List(opens)));
        std::printf("  of which reading into the table: median %.3f s  [runs: %s]\n", Median(reads),
                    qPrintable(List(reads)));
        std::printf("filter click (AddFilter):        median %.3f s  [runs: %s]\n", Median(adds),
                    qPrintable(List(adds)));
        std::printf("filter removal (DeleteFiltersFrom(1)): median %.3f s  [runs: %s]\n", Median(deletes),
                    qPrintable(List(deletes)));
        std::printf("peak memory (ru_maxrss): %.0f MB\n", usage.ru_maxrss / 1024.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-bench FILE --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--runs N] [--locale NAME]\n");
        return 1;
    }
    return 0;
}
