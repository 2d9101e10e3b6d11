// Times opening the Options dialog on a large table and the sheet range dialog on a large
// sheet, from the call to the dialog drawn on the screen (offscreen):
//   tavrisol-dialog-bench --csv FILE.csv --workbook FILE.xlsx [--runs N] [--locale NAME]
// FILE.csv is the benchmark register (tavrisol-datagen benchmark FILE.csv), read with the
// regional settings of --locale (default de_DE); FILE.xlsx the example register as a
// workbook (tavrisol-datagen workbook FILE.xlsx). Either may be left out.
// The Options dialog is timed twice: as the first settings of the load (every column's
// values looked at for the first checks), and from the Options action on the built model.
// The sheet range dialog is timed as the workbook load raises it, the sheet already read.

#include "BenchArguments.h"
#include "BenchFigures.h"
#include "Finance.h"
#include "FormatSettings.h"
#include "MemoryAllocator.h"
#include "Workbook.h"
#include "fExcel.h"
#include "fTimeMoney.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// --csv FILE.csv, --workbook FILE.xlsx, --runs N, --locale NAME.
struct TDialogBenchSettings {
    QString CsvFile;
    QString Workbook;
    int Runs = 5;
    QString Locale;
};

TDialogBenchSettings ParseArguments(const QStringList& AArgs)
{
    const TBenchArguments args(AArgs, 0, {QStringLiteral("--csv"), QStringLiteral("--workbook")});
    const TDialogBenchSettings settings{args.Value(QStringLiteral("--csv")), args.Value(QStringLiteral("--workbook")),
                                        args.Runs(), args.Locale()};
    if (settings.CsvFile.isEmpty() && settings.Workbook.isEmpty())
        throw std::invalid_argument("no file given (--csv, --workbook)");
    return settings;
}

// Seconds from AShow's start until ADialog, shown by it modally, has been drawn; then the
// dialog is closed, or ended by AEnd when one is given.
double TimeShowing(QDialog& ADialog, const std::function<void()>& AShow, const std::function<void()>& AEnd = {})
{
    QElapsedTimer timer;
    double seconds = 0;
    QTimer::singleShot(0, &ADialog, [&] {
        ADialog.grab();  // draws every visible cell, as the screen would
        seconds = Seconds(timer);
        if (AEnd)
            AEnd();
        else
            ADialog.reject();
    });
    timer.start();
    AShow();
    return seconds;
}

void BenchOptions(const TDialogBenchSettings& ASettings, const FormatSettings& AFormat)
{
    TfmTimeMoney options(nullptr, TranslationsFolder(), AFormat);
    TFinance kernel;
    kernel.SetFormat(AFormat);
    std::vector<double> firstSettings;
    kernel.OnShowSettings = [&](TFinance* AKernel) {
        for (int run = 0; run < ASettings.Runs; ++run)
            firstSettings.push_back(TimeShowing(options, [&] { options.ShowSettings(AKernel); }));
        // The settings proposed are taken, so that the model is built.
        bool answer = false;
        TimeShowing(options, [&] { answer = options.ShowSettings(AKernel); },
                    [&] { options.findChild<QAbstractButton*>(QStringLiteral("btOK"))->click(); });
        return answer;
    };
    QElapsedTimer load;
    load.start();
    if (!kernel.LoadFromFile(ASettings.CsvFile, nullptr))
        throw std::runtime_error("the kernel refused the file; are the regional settings of --locale right?");
    const double loadSeconds = Seconds(load);

    std::vector<double> fromAction;
    for (int run = 0; run < ASettings.Runs; ++run)
        fromAction.push_back(TimeShowing(options, [&] { options.ShowSettings(&kernel); }));

    std::printf("table: %s, %d rows x %d columns; load with the dialog: %.3f s\n", qPrintable(ASettings.CsvFile),
                kernel.InitialData.RowCount() - 1, kernel.Cols(), loadSeconds);
    PrintSeconds("Options dialog, first settings of the load", firstSettings);
    PrintSeconds("Options dialog, Options action on the built model", fromAction);
}

void BenchSheetRange(const TDialogBenchSettings& ASettings, const FormatSettings& AFormat)
{
    TfmExcel excel;
    TFinance kernel;
    kernel.SetFormat(AFormat);
    std::vector<double> opens;
    int sheetRows = 0;
    QElapsedTimer read;
    double readSeconds = 0;
    kernel.OnExcel = [&](TFinance* AKernel) {
        readSeconds = Seconds(read);
        sheetRows = AKernel->XLApp->RowCount();
        for (int run = 0; run < ASettings.Runs; ++run)
            opens.push_back(TimeShowing(excel, [&] { excel.Execute(AKernel); }));
        return false;  // the table itself is not needed
    };
    read.start();
    kernel.LoadFromFile(ASettings.Workbook, nullptr);
    std::printf("workbook: %s, %d sheet rows; opened and searched in %.3f s\n", qPrintable(ASettings.Workbook),
                sheetRows, readSeconds);
    PrintSeconds("Sheet range dialog", opens);
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const TDialogBenchSettings settings = ParseArguments(app.arguments().mid(1));
        const FormatSettings format = FormatSettings::FromLocale(QLocale(settings.Locale));
        if (!settings.CsvFile.isEmpty())
            BenchOptions(settings, format);
        if (!settings.Workbook.isEmpty())
            BenchSheetRange(settings, format);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrisol-dialog-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
