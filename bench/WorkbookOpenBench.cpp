// Times opening a workbook: reading its active sheet into memory on its own, then the kernel's
// whole import of it (the sheet read, the header search and the table of strings built), with
// the memory each holds. A text file (.csv, .txt) goes through the kernel's import only.
//   tavrisol-workbook-bench FILE [--runs N] [--dump TABLE.txt]
// Prints each figure with its median, minimum and maximum over the runs, the import also per
// cell, so that the formats (.xlsx, .xlsb, .xls) can be compared on sheets of different sizes.
// --dump writes what the kernel holds after the import (its table) as text, for comparing the
// tables two builds make of one workbook.
// Write a 1,000,000-row workbook first with: tavrisol-datagen workbook FILE.xlsx

#include "BenchArguments.h"
#include "BenchFigures.h"
#include "BenchModel.h"
#include "BenchProcess.h"
#include "Finance.h"
#include "KernelUserLink.h"
#include "MemoryAllocator.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

// Prints what the kernel would show the user instead of showing it.
class TReportingUserLink : public TKernelUserLink {
public:
    void BeginBusy(QObject*) override {}
    void EndBusy(QObject*) override {}
    void ShowFileCannotBeOpened(const QString& AReason) override
    {
        std::printf("the file cannot be opened: %s\n", qPrintable(AReason));
    }
    TDataErrorResult AskDataError(const QString&, const QString&, const QString&) override { return erCancel; }
};

bool IsText(const QString& AFileName)
{
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt");
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    QCoreApplication app(argc, argv);
    try {
        const TBenchArguments args(app.arguments().mid(1), 1, {QStringLiteral("--dump")});
        const QString fileName = args.File();
        TRunFigures sheetReads;
        TRunFigures imports;
        std::vector<double> sheetMegabytes;
        std::vector<double> tableMegabytes;
        std::vector<double> peaks;
        std::vector<double> nanosecondsPerCell;
        int sheetRows = 0;
        int sheetCols = 0;
        int rows = 0;
        int width = 0;
        for (int run = 0; run < args.Runs(); ++run) {
            if (!IsText(fileName)) {
                const double before = ResidentMegabytes();
                const TRunClock clock;
                const auto book = OpenWorkbook(fileName, FormatSettings::System());
                sheetRows = book->RowCount();
                sheetCols = book->ColCount();
                sheetReads.Add(clock.Elapsed());
                sheetMegabytes.push_back(ResidentMegabytes() - before);
            }
            const double before = ResidentMegabytes();
            ResetPeakMemory();
            TFinance kernel;
            TReportingUserLink link;
            kernel.SetUserLink(&link);
            kernel.OnExcel = [](TFinance*) { return true; };
            kernel.OnShowSettings = [](TFinance*) { return false; };  // stop once the table is read
            const TRunClock clock;
            kernel.LoadFromFile(fileName, nullptr);
            const TRunTimes times = clock.Elapsed();
            if (args.Has(QStringLiteral("--dump")))
                WriteModelText(kernel, args.Value(QStringLiteral("--dump")));
            imports.Add(times);
            peaks.push_back(PeakMegabytes());
            tableMegabytes.push_back(ResidentMegabytes() - before);
            rows = kernel.InitialData.RowCount();
            width = kernel.InitialData.Width();
            const double cells = double(std::max(rows - 1, 1)) * std::max(width, 1);
            nanosecondsPerCell.push_back(times.Wall * 1e9 / cells);
        }
        std::printf("file: %s\n", qPrintable(fileName));
        if (!IsText(fileName)) {
            std::printf("sheet: %d rows x %d columns\n", sheetRows, sheetCols);
            sheetReads.Print("sheet read on its own (OpenWorkbook, RowCount)");
            PrintMegabytes("    memory the sheet holds", sheetMegabytes);
        }
        std::printf("table: %d rows x %d columns, header included\n", rows, width);
        imports.Print("kernel import (sheet read, search, table built)");
        PrintSpread("    per cell of the table", nanosecondsPerCell, "ns", 1);
        PrintMegabytes("    memory the table of strings holds", tableMegabytes);
        PrintMegabytes("    peak memory of the import", peaks);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrisol-workbook-bench: %s\n", error.what());
        std::fprintf(stderr, "usage: tavrisol-workbook-bench FILE [--runs N] [--dump TABLE.txt]\n");
        return 1;
    }
    return 0;
}
