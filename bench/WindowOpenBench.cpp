// Times opening a delimited text file in the real main window, from the call of OpenData to
// a window painted with every view filled, on the offscreen platform.
//   tavrisol-window-bench FILE [--runs N] [--locale NAME]
// The file is the benchmark register of tavrisol-datagen; its settings come from a project
// (Date as time, Amount as money, the register's other columns used), so no dialog shows.
// The regional settings of --locale (default de_DE) read the dates and amounts. Prints the
// median, fastest and slowest open, and the peak memory of the window beside that of the
// kernel alone loading the same project in a process of its own.

#include "AppForms.h"
#include "Finance.h"
#include "IniFile.h"
#include "KernelUserLink.h"
#include "MainForm.h"
#include "pvConstants.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

const QStringList UsedColumns = {"Date", "Region", "Manager", "Product", "Category",
                                 "Channel", "Payment", "City", "Quantity"};

struct TBenchArguments {
    QString FileName;
    int Runs = 5;
    QString Locale = QStringLiteral("de_DE");
    bool KernelOnly = false;
};

TBenchArguments ParseArguments(int argc, char** argv)
{
    TBenchArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (argument == QLatin1String("--runs") && hasValue)
            arguments.Runs = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        else if (argument == QLatin1String("--locale") && hasValue)
            arguments.Locale = QString::fromLocal8Bit(argv[++i]);
        else if (argument == QLatin1String("--kernel-only"))
            arguments.KernelOnly = true;
        else if (!argument.startsWith(QLatin1String("--")) && arguments.FileName.isEmpty())
            arguments.FileName = argument;
        else
            throw std::invalid_argument("unknown argument " + argument.toStdString());
    }
    if (arguments.FileName.isEmpty())
        throw std::invalid_argument("no file given");
    return arguments;
}

// The project that names the register's columns, written as the program writes one.
QString WriteProject(const QTemporaryDir& AFolder, const QString& ADataFile)
{
    const QString path = AFolder.filePath(QStringLiteral("Register.qlm"));
    IniFile project(path);
    project.WriteString(SectionKernel, KeyFileName, ADataFile);
    project.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
    project.WriteString(SectionKernel, STime, QStringLiteral("Date"));
    for (const QString& column : UsedColumns)
        project.WriteString(SectionColumns, column, QString::number(DefColumnWidth));
    project.UpdateFile();
    return path;
}

// The kernel asks nothing of a benchmark: a bad cell or an unreadable file ends the run.
class TBenchUserLink : public TKernelUserLink {
public:
    void BeginBusy(QObject*) override {}
    void EndBusy(QObject*) override {}
    void ShowFileCannotBeOpened() override { throw std::runtime_error("the kernel cannot open the file"); }
    TDataErrorResult AskDataError(const QString& AMessage, const QString& ARow, const QString&) override
    {
        throw std::runtime_error(("a bad cell in row " + ARow + ": " + AMessage
                                  + " (do the regional settings of --locale match the file?)")
                                     .toStdString());
    }
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Seconds(const QElapsedTimer& ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e9;
}

// The kernel alone: the same project loaded without a window.
int RunKernelOnly(const QString& AProject)
{
    auto kernel = std::make_unique<TFinance>();
    IniFile project(AProject);
    QElapsedTimer timer;
    timer.start();
    if (!kernel->LoadFromIniFile(project, AProject, nullptr))
        throw std::runtime_error("the kernel refused the file");
    std::printf("%.3f %.0f\n", Seconds(timer), PeakMegabytes());
    return 0;
}

// Runs this program again for the kernel alone; answers its time and peak memory.
std::pair<double, double> MeasureKernelAlone(const TBenchArguments& AArguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {AArguments.FileName, QStringLiteral("--kernel-only"), QStringLiteral("--locale"), AArguments.Locale});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the kernel alone failed: " + child.readAllStandardError().toStdString());
    const QStringList figures = QString::fromLocal8Bit(child.readAllStandardOutput()).split(u' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble()};
}

QString List(const std::vector<double>& AValues)
{
    QStringList texts;
    for (double value : AValues)
        texts << QString::number(value, 'f', 3);
    return texts.join(u' ');
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        const TBenchArguments arguments = ParseArguments(argc, argv);
        qputenv("LC_ALL", (arguments.Locale + QStringLiteral(".UTF-8")).toLocal8Bit());
        QApplication application(argc, argv);
        InitializeApplication();
        const QTemporaryDir folder;
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        const QString project = WriteProject(folder, arguments.FileName);
        if (arguments.KernelOnly)
            return RunKernelOnly(project);
        // First, while this process is small: a child keeps the peak of its parent at the fork.
        const auto [kernelTime, kernelPeak] = MeasureKernelAlone(arguments);

        // The user's own preferences stay untouched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
        CreateForms(QString());
        TBenchUserLink link;
        SetDefaultKernelUserLink(&link);
        Form1->showNormal();
        Form1->resize(1600, 900);
        QApplication::processEvents();

        std::vector<double> opens;
        double firstPeak = 0;
        for (int run = 0; run < arguments.Runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            Form1->OpenData(project, QString());
            if (!Form1->IsFileOrDBOpened())
                throw std::runtime_error("the window did not open the project");
            // Ready: every view painted once with what its filling gave it.
            QApplication::processEvents();
            Form1->grab();
            opens.push_back(Seconds(timer));
            if (run == 0)
                firstPeak = PeakMegabytes();
        }
        const double windowPeak = PeakMegabytes();
        const int records = int(Form1->FFin->Timons().size());
        DestroyForms();

        std::vector<double> sorted = opens;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                                : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
        std::printf("file: %s (%d records)\n", qPrintable(arguments.FileName), records);
        std::printf("window open (OpenData to a painted window): median %.3f s, min %.3f s, max %.3f s  [runs: %s]\n",
                    median, sorted.front(), sorted.back(), qPrintable(List(opens)));
        std::printf("kernel alone (LoadFromIniFile, one run): %.3f s\n", kernelTime);
        std::printf("peak memory (ru_maxrss): window after the first open %.0f MB, after every open %.0f MB "
                    "(a reopen holds the previous kernel until the new one has loaded); kernel alone %.0f MB\n",
                    firstPeak, windowPeak, kernelPeak);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-window-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-window-bench FILE [--runs N] [--locale NAME]\n");
        return 1;
    }
    return 0;
}
