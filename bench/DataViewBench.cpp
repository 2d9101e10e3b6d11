// Times the Data view of the real main window on a large source and weighs what it keeps.
//   tavrisol-dataview-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                           [--rows-left N] [--runs N] [--locale NAME]
// The file opens through OpenData with a project naming the columns, on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise; --locale (default de_DE) reads its dates and
// amounts. Prints the median time of filling the view with every row, of switching to the
// Data tab (with its first paint), of scrolling to the last row (with its paint), of refilling
// the view after a filter, and of "Copy grid" of the Data view with the filter whose row count
// comes nearest to --rows-left (default 100000); and the heap the view keeps per row.
// scripts/bench.sh writes the 1,000,000-row register, build/bench/SalesRegister-1M.csv, whose
// columns the benchmark is meant to run with:
//   --time Date --money Amount --used Region,Manager,Product,Category,Channel,Payment,City,Quantity

#include "AppForms.h"
#include "Finance.h"
#include "IniFile.h"
#include "MainForm.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

struct TBenchSettings {
    QString FileName;
    QString Time;
    QString Money;
    QStringList Used;
    int RowsLeft = 100000;
    int Runs = 5;
    QString Locale = QStringLiteral("de_DE");
};

TBenchSettings ParseArguments(const QStringList& AArgs)
{
    if (AArgs.isEmpty() || AArgs.size() % 2 == 0)
        throw std::invalid_argument("a file and options with values expected");
    TBenchSettings settings;
    settings.FileName = AArgs[0];
    for (int i = 1; i + 1 < AArgs.size(); i += 2) {
        const QString& key = AArgs[i];
        const QString& value = AArgs[i + 1];
        if (key == QLatin1String("--time"))
            settings.Time = value;
        else if (key == QLatin1String("--money"))
            settings.Money = value;
        else if (key == QLatin1String("--used"))
            settings.Used = value.split(u',', Qt::SkipEmptyParts);
        else if (key == QLatin1String("--rows-left"))
            settings.RowsLeft = value.toInt();
        else if (key == QLatin1String("--runs"))
            settings.Runs = std::max(1, value.toInt());
        else if (key == QLatin1String("--locale"))
            settings.Locale = value;
        else
            throw std::invalid_argument("unknown option " + key.toStdString());
    }
    if (settings.Used.isEmpty())
        throw std::invalid_argument("no used columns (--used)");
    return settings;
}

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

// Bytes on the heap in use now.
double HeapBytes()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    const std::size_t n = AValues.size();
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

QString List(const std::vector<double>& AValues)
{
    QStringList texts;
    for (double value : AValues)
        texts << QString::number(value, 'f', 4);
    return texts.join(QStringLiteral(" "));
}

// Runs AStep ARuns times after APrepare each time; answers the seconds of each AStep.
template <typename TPrepare, typename TStep>
std::vector<double> Time(int ARuns, TPrepare APrepare, TStep AStep)
{
    std::vector<double> seconds;
    for (int run = 0; run < ARuns; ++run) {
        APrepare();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        AStep();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return seconds;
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

void Report(const char* AWhat, const std::vector<double>& ASeconds)
{
    std::printf("%-44s median %.4f s  [runs: %s]\n", AWhat, Median(ASeconds), qPrintable(List(ASeconds)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The regional settings that read the file's dates and amounts.
    TBenchSettings settings;
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        settings = ParseArguments(args);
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

        TCluster* filter = ClusterNear(fin, settings.RowsLeft);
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
        Report("fill with every row (FillDetails):", fills);
        Report("switch to the Data tab (with its paint):", switches);
        Report("scroll to the last row (with its paint):", scrolls);
        std::printf("heap kept by the Data view: %.0f bytes in all, %.2f bytes per row\n", heapAfter - heapBefore,
                    (heapAfter - heapBefore) / rows);
        std::printf("filter \"%s\" of \"%s\": %d rows left\n", qPrintable(filter->Name),
                    qPrintable(filter->Parameter->Name), rowsLeft);
        Report("refill after the filter (FillDetails):", refills);
        Report("Copy grid of the Data view:", copies);
        std::printf("copied text: %lld characters\n", static_cast<long long>(copied));
        DestroyForms();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-dataview-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
