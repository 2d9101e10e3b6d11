// Times the main window on a large register: the real forms on the offscreen platform open
// the file through OpenData with a project (so no dialog asks), and the window is painted.
//   tavrisol-window-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                         [--runs N] [--locale NAME] [--cases register,customers,unfolded]
// Three cases: the register as it is; the register with a column "Customer" of 100,000
// distinct values (written once beside FILE), with small clusters folded into "Others" as
// usual; and the same with nothing folded, so that the grid shows 100,000 rows.
// Every run is a process of its own (this program started again with --child), so that each
// peak memory belongs to one open: once with the kernel alone, once with the window.
// Prints median, minimum and maximum of: OpenData to the window painted, a cell click (the
// candidate, chart and info), applying the candidate as a filter and removing it again with
// the grid refilled and painted; and the peak memory of the kernel alone and of the window.

#include "AppForms.h"
#include "BenchArguments.h"
#include "BenchProject.h"
#include "BenchFigures.h"
#include "BenchProcess.h"
#include "Finance.h"
#include "IniFile.h"
#include "MainForm.h"
#include "MemoryAllocator.h"
#include "Parameter.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int DistinctCustomers = 100000;
constexpr int ClicksPerRun = 5;

void Report(const char* AName, double AValue)
{
    std::printf("%s %.6f\n", AName, AValue);
}

// ---- The child: one open, with the kernel alone or with the window ----

// The first used column from AFrom on that shows the rows AClickRow and the one below it: a
// column of distinct texts may show only "Others".
int ClickableColumn(const TFinance& AFin, int AFrom, int AClickRow)
{
    const std::vector<TParameter*>& columns = AFin.Parameters();
    for (std::size_t column = std::size_t(AFrom); column < columns.size(); ++column) {
        if (columns[column]->Clusters.size() >= std::size_t(AClickRow) + 2)
            return int(column);
    }
    throw std::runtime_error("no used column shows the rows to click");
}

// A child's arguments: kernel|window PROJECT SHARE CLICKCOLUMN CLICKROW
int RunChild(int argc, char** argv)
{
    if (argc < 7)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString project = QString::fromLocal8Bit(argv[3]);
    ShareForOthers = std::stod(argv[4]);
    const int firstClickColumn = std::stoi(argv[5]);
    const int clickRow = std::stoi(argv[6]);

    if (mode == QLatin1String("kernel")) {
        QCoreApplication app(argc, argv);
        QElapsedTimer timer;
        timer.start();
        TFinance fin;
        IniFile ini(project);
        if (!fin.LoadFromIniFile(ini, project, nullptr))
            throw std::runtime_error("the kernel refused the file");
        Report("open", Seconds(timer));
        Report("resident", ResidentMegabytes());
        // The same filters as the window applies, so that both peaks cover the same kernel work.
        TParameter* column = fin.Parameters().at(std::size_t(ClickableColumn(fin, firstClickColumn, clickRow)));
        for (int i = 0; i < ClicksPerRun; ++i) {
            fin.AddFilter(column->Clusters.at(std::size_t(clickRow + i % 2)));
            fin.DeleteFiltersFrom(1);
        }
        Report("peak", PeakMegabytes());
        return 0;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    InitializeApplication();
    CreateForms(QString());
    Form1->resize(1280, 800);
    Form1->show();
    QApplication::processEvents();
    Report("baseline", ResidentMegabytes());

    QElapsedTimer timer;
    timer.start();
    Form1->OpenData(project, QString());
    Form1->grab();
    Report("open", Seconds(timer));
    if (!Form1->IsFileOrDBOpened())
        throw std::runtime_error("the window did not open the project");
    Report("opened", ResidentMegabytes());
    Report("gridrows", Form1->FUi->sgAnalysis->model()->rowCount());
    const int clickColumn = ClickableColumn(*Form1->FFin, firstClickColumn, clickRow);
    Report("clickcolumn", clickColumn);

    for (int i = 0; i < ClicksPerRun; ++i) {
        // Two neighbouring cells in turn, so that every click changes the selection.
        timer.restart();
        Form1->sgAnalysisSelectCell(clickColumn, clickRow + i % 2);
        Form1->grab();
        Report("click", Seconds(timer));
        if (!Form1->FFilterCandidate)
            throw std::runtime_error("the click made no filter candidate");

        timer.restart();
        Form1->spFilterClick(Form1->FFilterSpeedButtons.back());
        Form1->grab();
        Report("apply", Seconds(timer));

        timer.restart();
        Form1->spFilterClick(Form1->FFilterSpeedButtons.front());
        Form1->grab();
        Report("remove", Seconds(timer));

        // The views' own share of a filter change: the grid refilled and painted alone.
        timer.restart();
        Form1->FillGrid();
        Form1->grab();
        Report("refill", Seconds(timer));
    }
    Report("peak", PeakMegabytes());
    Report("resident", ResidentMegabytes());
    DestroyForms();
    return 0;
}

// ---- The parent: writes the files, starts the children, sums up ----

// The register with one more column of DistinctCustomers values, each on every
// DistinctCustomers-th row.
QString WriteWithCustomers(const QString& AFileName)
{
    const QString target = AFileName + QStringLiteral(".customers.csv");
    if (QFileInfo(target).isFile() && QFileInfo(target).lastModified() >= QFileInfo(AFileName).lastModified())
        return target;
    std::fprintf(stderr, "Writing %s\n", qPrintable(target));
    QFile source(AFileName);
    QFile output(target);
    if (!source.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + target.toStdString());
    QByteArray line;
    for (long long row = -1; !(line = source.readLine()).isEmpty(); ++row) {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        line += row < 0 ? QByteArrayLiteral(";Customer")
                        : ";Customer " + QByteArray::number(row % DistinctCustomers).rightJustified(6, '0');
        line += "\r\n";
        output.write(line);
    }
    return target;
}

using TFigures = std::map<std::string, std::vector<double>>;

void RunChildProcess(const QStringList& AArgs, const QString& ALocale, TFigures& AFigures)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The register's dates and amounts are written in this locale's regional format.
    environment.insert(QStringLiteral("LC_ALL"), ALocale + QStringLiteral(".UTF-8"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + AArgs);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("a run failed (" + std::string(child.exitStatus() == QProcess::CrashExit ? "crashed" : "exit code ")
                                 + (child.exitStatus() == QProcess::CrashExit ? "" : std::to_string(child.exitCode()))
                                 + "): " + AArgs.join(u' ').toStdString());
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            AFigures[parts[0].toStdString()].push_back(parts[1].toDouble());
    }
}

struct TCase {
    const char* Title;
    QString Project;
    double Share;
    int ClickColumn;
    int ClickRow;
};

void RunCase(const TCase& ACase, const TBenchSettings& ASettings)
{
    const QStringList args = {ACase.Project, QString::number(ACase.Share), QString::number(ACase.ClickColumn),
                              QString::number(ACase.ClickRow)};
    TFigures kernel;
    TFigures window;
    for (int run = 0; run < ASettings.Runs; ++run) {
        RunChildProcess(QStringList{QStringLiteral("kernel")} + args, ASettings.Locale, kernel);
        RunChildProcess(QStringList{QStringLiteral("window")} + args, ASettings.Locale, window);
    }
    std::vector<double> added;
    for (std::size_t i = 0; i < std::min(kernel["peak"].size(), window["peak"].size()); ++i)
        added.push_back(window["peak"][i] - kernel["peak"][i]);
    std::printf("%s (grid rows: %.0f, click on column %.0f, rows %d and %d)\n", ACase.Title,
                window["gridrows"].empty() ? 0.0 : window["gridrows"].front(),
                window["clickcolumn"].empty() ? double(ACase.ClickColumn) : window["clickcolumn"].front(), ACase.ClickRow,
                ACase.ClickRow + 1);
    PrintSeconds("  kernel alone: LoadFromIniFile", kernel["open"]);
    PrintSeconds("  window: OpenData to the window painted", window["open"]);
    PrintSeconds("  cell click (candidate, chart, info), painted", window["click"]);
    PrintSeconds("  apply the filter, grid refilled and painted", window["apply"]);
    PrintSeconds("  remove the filter, grid refilled and painted", window["remove"]);
    PrintSeconds("  of these, the grid refilled and painted alone", window["refill"]);
    PrintMegabytes("  peak memory, kernel alone (same filters)", kernel["peak"]);
    PrintMegabytes("  peak memory, window", window["peak"]);
    PrintMegabytes("  window's peak above the kernel's", added);
    PrintMegabytes("  window before opening (forms, fonts)", window["baseline"]);
    PrintMegabytes("  resident once opened, kernel alone", kernel["resident"]);
    PrintMegabytes("  resident once opened and painted, window", window["opened"]);
    PrintMegabytes("  resident after the clicks and filters, window", window["resident"]);
    std::fflush(stdout);
}

int RunParent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TBenchArguments args(app.arguments().mid(1), 1, RegisterOptions() << QStringLiteral("--cases"));
    TBenchSettings settings = RegisterSettings(args);
    // Every case unless --cases names fewer; "unfolded" shows a row for every value of the
    // largest column, a grid of a million rows when the register's texts are all distinct.
    const QStringList cases = args.Value(QStringLiteral("--cases"), QStringLiteral("register,customers,unfolded"))
                                  .split(u',', Qt::SkipEmptyParts);
    // The projects lie in a folder of their own: they name the register by its full path.
    settings.FileName = QFileInfo(settings.FileName).absoluteFilePath();
    const QString withCustomers = WriteWithCustomers(settings.FileName);
    QTemporaryDir folder;
    // The time column leads the used ones, when there is one.
    const QStringList used = (settings.Time.isEmpty() ? QStringList() : QStringList{settings.Time}) + settings.Used;
    const QString plain =
        WriteBenchProject(folder.path(), QStringLiteral("Register.qlm"), settings.FileName, settings, used);
    const QString customers = WriteBenchProject(folder.path(), QStringLiteral("Customers.qlm"), withCustomers,
                                                settings, used + QStringList{QStringLiteral("Customer")});
    const int customerColumn = int(settings.Used.size()) + (settings.Time.isEmpty() ? 0 : 1);
    std::printf("file: %s, %d runs, locale %s\n", qPrintable(settings.FileName), settings.Runs,
                qPrintable(settings.Locale));
    if (cases.contains(QStringLiteral("register")))
        RunCase({"register", plain, 0.025, 1, 0}, settings);
    // Folded, the Customer column shows "Others" alone: the click stays on the second column.
    if (cases.contains(QStringLiteral("customers")))
        RunCase({"register and Customer (100,000 values), small ones folded", customers, 0.025, 1, 0}, settings);
    if (cases.contains(QStringLiteral("unfolded")))
        RunCase({"register and Customer (100,000 values), nothing folded", customers, 0.0, customerColumn,
                 DistinctCustomers / 2},
                settings);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ConfigureMemoryAllocator();
    try {
        if (argc > 1 && std::string(argv[1]) == "--child")
            return RunChild(argc, argv);
        return RunParent(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-window-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-window-bench FILE --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--runs N] [--locale NAME] [--cases register,customers,unfolded]\n");
        return 1;
    }
}
