// Times opening a workbook: reading the active sheet into memory, then the kernel's import
// of it (header search and the table of strings), with the memory each step holds. A text
// file (.csv, .txt) goes through the kernel's import only; the peak memory of either is
// what /usr/bin/time -v reports for the run.
//   tavrisol-workbook-bench FILE.xlsx
// Write a 1,000,000-row workbook first with: tavrisol-datagen workbook FILE.xlsx

#include "Finance.h"
#include "KernelUserLink.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

// The resident memory of this process in MiB (Linux; 0 elsewhere).
double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: tavrisol-workbook-bench FILE.xlsx\n");
        return 2;
    }
    const QString fileName = app.arguments().at(1);
    try {
        const double startMiB = ResidentMiB();
        QElapsedTimer timer;
        timer.start();
        const QString suffix = QFileInfo(fileName).suffix().toLower();
        if (suffix != QLatin1String("csv") && suffix != QLatin1String("txt")) {
            const auto book = OpenWorkbook(fileName, FormatSettings::System());
            const int rows = book->RowCount();
            std::printf("sheet read: %d rows x %d columns in %lld ms, %.0f MiB held\n", rows, book->ColCount(),
                        static_cast<long long>(timer.elapsed()), ResidentMiB() - startMiB);
        }
        const double beforeImportMiB = ResidentMiB();
        TFinance kernel;
        TReportingUserLink link;
        kernel.SetUserLink(&link);
        kernel.OnExcel = [](TFinance*) { return true; };
        kernel.OnShowSettings = [](TFinance*) { return false; };  // stop after the table is read
        timer.restart();
        kernel.LoadFromFile(fileName, nullptr);
        std::printf("kernel import: %d rows x %d columns in %lld ms, table of strings %.0f MiB\n",
                    kernel.InitialData.RowCount(), kernel.InitialData.Width(),
                    static_cast<long long>(timer.elapsed()), ResidentMiB() - beforeImportMiB);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrisol-workbook-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
