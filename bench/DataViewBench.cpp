// Times the Data view of the real main window on a large source and weighs what it keeps.
//   tavrisol-dataview-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                           [--rows-left N] [--runs N] [--locale NAME]
// The file opens through OpenData with a project naming the columns, on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise; --locale (default de_DE) reads its dates and
// amounts. Prints the median, minimum and maximum time of filling the view with every row, of
// switching to the Data tab (with its first paint), of scrolling to the last row (with its
// paint), of refilling the view after a filter, and of "Copy grid" of the Data view with the
// filter whose row count comes nearest to --rows-left (default 100000); and the heap the view
// keeps per row.
// scripts/bench.sh writes the 1,000,000-row register, build/bench/SalesRegister-1M.csv, whose
// columns the benchmark is meant to run with:
//   --time Date --money Amount --used Region,Manager,Product,Category,Channel,Payment,City,Quantity

#include "AppForms.h"
#include "BenchArguments.h"
#include "BenchFigures.h"
#include "BenchProcess.h"
#include "Finance.h"
#include "IniFile.h"
#include "MainForm.h"
#include "MemoryAllocator.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// A project that names the columns, so that the open asks nothing.
QString WriteProject(const QTemporaryDir& AFolder, const TBenchSettings& ASettings)
{
    const QString path = AFolder.filePath(QStringLiteral("Bench.qlm"));
    IniFile project(path);
    project.WriteString(SectionKernel, KeyFileName, ASettings.FileName);
    project.WriteString(SectionKernel, SMoney, ASettings.Money);
    project.WriteString(SectionKernel, STime, ASettings.Time);
    for (const QString& column : QStringList{ASettings.Time} + ASettings.Used)
        project.WriteString(SectionColumns, column, QString::number(DefColumnWidth));
    project.UpdateFile();
    return path;
}

// Runs AStep ARuns times after APrepare each time, with the events APrepare caused handled
// first; answers the seconds of each AStep.
template <typename TPrepare, typename TStep>
std::vector<double> Time(int ARuns, TPrepare APrepare, TStep AStep)
{
    return TimeRuns(ARuns, AStep, [&] {
        APrepare();
        QApplication::processEvents();
    });
}

// The shown cluster of a used column whose row count comes nearest to ARows; not one that
// holds every row.
TCluster* ClusterNear(const TFinance& AFin, int ARows)
{
    TCluster* nearest = nullptr;
    for (TParameter* parameter : AFin.Parameters())
        for (TCluster* cluster : parameter->Clusters)
            if (cluster->Count < AFin.All()->Count
                && (!nearest || std::abs(cluster->Count - ARows) < std::abs(nearest->Count - ARows)))
                nearest = cluster;
    if (!nearest)
        throw std::runtime_error("no used column with clusters");
    return nearest;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The regional settings that read the file's dates and amounts.
    ConfigureMemoryAllocator();
    TBenchSettings settings;
    int rowsWanted = 0;
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const TBenchArguments arguments(args, 1, RegisterOptions() << QStringLiteral("--rows-left"));
        settings = RegisterSettings(arguments);
        // The project lies in a folder of its own: it names the register by its full path.
        settings.FileName = QFileInfo(settings.FileName).absoluteFilePath();
        rowsWanted = arguments.Number(QStringLiteral("--rows-left"), 100000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-dataview-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-dataview-bench FILE --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--rows-left N] [--runs N] [--locale NAME]\n");
        return 1;
    }
    qputenv("LC_ALL", (settings.Locale + QStringLiteral(".UTF-8")).toLocal8Bit());
    QApplication application(argc, argv);
    try {
        QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
        InitializeApplication();
        CreateForms(QString());
        Ui::TForm1& ui = *Form1->FUi;
        Form1->resize(1280, 800);
        Form1->show();
        QApplication::processEvents();

        Form1->OpenData(WriteProject(folder, settings), QString());
        if (!Form1->IsFileOrDBOpened())
            throw std::runtime_error("the file did not open");
        TFinance& fin = *Form1->FFin;
        QTableView& data = *ui.sgData;
        const int rows = int(fin.InitialDataFiltered().size());

        // The pivot grid's fill fills the Data view after an open; here it is filled alone
        // so that its own cost is weighed.
        ui.TabControl1->setCurrentWidget(ui.tbFullPivot);
        QApplication::processEvents();
        const double heapBefore = HeapBytes();
        const std::vector<double> fills =
            Time(settings.Runs, [] { Form1->DetachViews(); }, [] { Form1->FillDetails(); });
        const std::vector<double> switches =
            Time(settings.Runs, [&] { ui.TabControl1->setCurrentWidget(ui.tbFullPivot); },
                 [&] {
                     ui.TabControl1->setCurrentWidget(ui.tbData);
                     data.viewport()->repaint();
                 });
        const std::vector<double> scrolls = Time(
            settings.Runs, [&] { data.scrollToTop(); },
            [&] {
                data.scrollToBottom();
                data.viewport()->repaint();
            });
        const int lastShown = data.rowAt(data.viewport()->height() - 1);
        const double heapAfter = HeapBytes();

        TCluster* filter = ClusterNear(fin, rowsWanted);
        fin.AddFilter(filter);
        const std::vector<double> refills =
            Time(settings.Runs, [] { Form1->DetachViews(); }, [] { Form1->FillDetails(); });
        const int rowsLeft = int(fin.InitialDataFiltered().size());
        const std::vector<double> copies = Time(
            settings.Runs, [] { QGuiApplication::clipboard()->clear(); }, [&] { ui.acCopyGrid->trigger(); });
        const qsizetype copied = QGuiApplication::clipboard()->text().size();

        std::printf("file: %s\n", qPrintable(settings.FileName));
        std::printf("rows: %d records shown, %d source columns; the last row %s in view after the scroll\n", rows,
                    fin.InitialData.CellCount(0), lastShown == rows - 1 ? "is" : "is NOT");
        PrintSeconds("fill with every row (FillDetails)", fills);
        PrintSeconds("switch to the Data tab (with its paint)", switches);
        PrintSeconds("scroll to the last row (with its paint)", scrolls);
        std::printf("heap kept by the Data view: %.0f bytes in all, %.2f bytes per row\n", heapAfter - heapBefore,
                    (heapAfter - heapBefore) / rows);
        std::printf("filter \"%s\" of \"%s\": %d rows left\n", qPrintable(filter->Name),
                    qPrintable(filter->Parameter->Name), rowsLeft);
        PrintSeconds("refill after the filter (FillDetails)", refills);
        PrintSeconds("Copy grid of the Data view", copies);
        std::printf("copied text: %lld characters\n", static_cast<long long>(copied));
        DestroyForms();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-dataview-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
