// Times the chart and the period comparison of the real main window on a large register.
//   tavrisol-chart-bench FILE [--runs N] [--locale NAME] [--pictures FOLDER]
// FILE is the benchmark register (scripts/bench.sh writes it): Date as time, Amount as money,
// the text columns used. It is opened through a project, as the program opens one, with
// the regional settings of --locale (default de_DE, as the register is written) and with
// every cluster shown (no "Others"), so that the pie of Product has its 300 slices.
// Prints the median, minimum and maximum times of a chart redraw (the line of All by day, the
// pie and the histogram of Product), each drawn and painted, and of a period preset with its
// recalculation and refresh. --pictures writes the chart in each style and the two period
// dialogs as PNG files into FOLDER.

#include "AppForms.h"
#include "BenchArguments.h"
#include "BenchProject.h"
#include "BenchFigures.h"
#include "Finance.h"
#include "MainForm.h"
#include "MemoryAllocator.h"
#include "PivotChart.h"
#include "fComparePeriods.h"
#include "fPeriods.h"
#include "pvConstants.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineSeries>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// FILE [--runs N] [--locale NAME] [--pictures FOLDER]
struct TChartBenchSettings {
    QString FileName;
    int Runs = 5;
    QString Locale;
    QString Pictures;
};

TChartBenchSettings ParseArguments(const QStringList& AArgs)
{
    const TBenchArguments args(AArgs, 1, {QStringLiteral("--pictures")});
    return {QFileInfo(args.File()).absoluteFilePath(), args.Runs(), args.Locale(),
            args.Value(QStringLiteral("--pictures"))};
}

// The benchmark register's date and amount, and its text columns.
QString WriteProject(const QString& AFolder, const QString& ADataFile)
{
    TBenchSettings settings;
    settings.Time = QStringLiteral("Date");
    settings.Money = QStringLiteral("Amount");
    return WriteBenchProject(AFolder, QStringLiteral("Register.qlm"), ADataFile, settings,
                             {"Date", "Region", "Manager", "Product", "Category", "Channel", "Payment", "City"});
}

TParameter* ParameterNamed(TFinance& AFin, const QString& AName)
{
    for (TParameter* parameter : AFin.Parameters())
        if (parameter->Name == AName)
            return parameter;
    throw std::runtime_error("no used column named " + AName.toStdString());
}

// What the user waits for: the chart drawn, laid out and painted.
void Paint()
{
    QApplication::processEvents();
    Form1->Chart()->viewport()->repaint();
}

void Save(const QPixmap& APicture, const QString& AFolder, const QString& AName)
{
    const QString file = AFolder + QLatin1Char('/') + AName + QStringLiteral(".png");
    if (!APicture.save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void SavePictures(const QString& AFolder, TParameter* AColumn)
{
    QDir().mkpath(AFolder);
    TFinance& fin = *Form1->FFin;
    Form1->FSelectedObject = fin.All();
    Form1->FDiagramClusterType = csLine;
    Form1->FBarType = btAuto;
    Form1->DrawChart(fin.All());
    Paint();
    Save(Form1->Chart()->grab(), AFolder, QStringLiteral("chart-line"));
    Form1->FBarType = btDay;
    Form1->DrawChart(fin.All());
    Paint();
    Save(Form1->Chart()->grab(), AFolder, QStringLiteral("chart-line-by-day"));
    Form1->FBarType = btAuto;
    Form1->FSelectedObject = AColumn->Clusters.front();
    Form1->FDiagramClusterType = csCompareLines;
    Form1->DrawChart(AColumn->Clusters.front());
    Paint();
    Save(Form1->Chart()->grab(), AFolder, QStringLiteral("chart-compare-lines"));
    Form1->FSelectedObject = AColumn;
    Form1->FDiagramParameterType = csPie;
    Form1->DrawChart(AColumn->Clusters.front());
    Paint();
    Save(Form1->Chart()->grab(), AFolder, QStringLiteral("chart-pie"));
    Form1->FDiagramParameterType = csCompareHistogram;
    Form1->DrawChart(AColumn->Clusters.front());
    Paint();
    Save(Form1->Chart()->grab(), AFolder, QStringLiteral("chart-histogram"));
    Save(Form1->grab(), AFolder, QStringLiteral("window"));
    for (QDialog* dialog : {static_cast<QDialog*>(fmComparePeriods), static_cast<QDialog*>(fmPeriods)}) {
        dialog->show();
        QApplication::processEvents();
        Save(dialog->grab(), AFolder, dialog->objectName());
        dialog->hide();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        TChartBenchSettings settings;
        {
            QStringList args;
            for (int i = 1; i < argc; ++i)
                args << QString::fromLocal8Bit(argv[i]);
            settings = ParseArguments(args);
        }
        // The kernel reads the register with the regional settings of the system.
        qputenv("LC_ALL", (settings.Locale + QStringLiteral(".UTF-8")).toLatin1());
        QApplication app(argc, argv);
        InitializeApplication();
        QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
        ShareForOthers = 0;
        CreateForms(QString());
        Form1->FIsFirstActivate = false;
        Form1->resize(1400, 900);
        Form1->show();
        QApplication::processEvents();

        QElapsedTimer openTimer;
        openTimer.start();
        Form1->OpenData(WriteProject(folder.path(), settings.FileName), QString());
        const double open = double(openTimer.nsecsElapsed()) / 1e9;
        if (!Form1->IsFileOrDBOpened())
            throw std::runtime_error("the file did not open: is it the benchmark register, and --locale its "
                                     "regional settings?");
        TFinance& fin = *Form1->FFin;
        TParameter* product = ParameterNamed(fin, QStringLiteral("Product"));

        Form1->FSelectedObject = fin.All();
        Form1->FDiagramClusterType = csLine;
        Form1->FBarType = btDay;
        const std::vector<double> line = TimeRuns(settings.Runs, [&] {
            Form1->DrawChart(fin.All());
            Paint();
        });
        const int lineBars = Form1->PivotChart().Series4()->count();
        Form1->FBarType = btAuto;

        Form1->FSelectedObject = product;
        Form1->FDiagramParameterType = csPie;
        const std::vector<double> pie = TimeRuns(settings.Runs, [&] {
            Form1->DrawChart(product->Clusters.front());
            Paint();
        });
        Form1->FDiagramParameterType = csCompareHistogram;
        const std::vector<double> histogram = TimeRuns(settings.Runs, [&] {
            Form1->DrawChart(product->Clusters.front());
            Paint();
        });

        // RefreshAll redraws the chart; the grids' fills belong to their views.
        const std::vector<double> preset = TimeRuns(settings.Runs, [&] {
            Form1->acCompareCurMonthSameLastMonthExecute();
            Form1->RedrawChart();
            Paint();
        });

        std::printf("file: %s\n", qPrintable(settings.FileName));
        std::printf("rows: %d records; Product: %d shown clusters\n", int(fin.Timons().size()),
                    int(product->Clusters.size()));
        std::printf("open (OpenData with a project):          %.3f s\n", open);
        std::printf("line of All by day: %d bars\n", lineBars);
        PrintSeconds("line of All by day, drawn and painted", line);
        PrintSeconds("pie of Product, drawn and painted", pie);
        PrintSeconds("histogram of Product, drawn and painted", histogram);
        PrintSeconds("month preset, recalculation and redraw", preset);

        if (!settings.Pictures.isEmpty())
            SavePictures(settings.Pictures, product);
        DestroyForms();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-chart-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-chart-bench FILE [--runs N] [--locale NAME] [--pictures FOLDER]\n");
        return 1;
    }
    return 0;
}
