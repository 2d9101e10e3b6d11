// Times the two reports of the real main window on the offscreen platform.
//   tavrisol-report-bench FILE --time COLUMN --money COLUMN --used COLUMN,COLUMN,...
//                         [--runs N] [--locale NAME]
// The forms open FILE through a project (so no dialog asks), as the program opens one; then
// "Report in Excel" and "Report in Word" run N times each, from the action to the message
// that the report is finished, with the file written into a temporary folder. Nothing is
// opened: the program's URL opener is replaced by one that only takes the file.
// Prints median, minimum and maximum seconds of each report and the size of its file.

#include "AppForms.h"
#include "BenchArguments.h"
#include "BenchFigures.h"
#include "BenchProject.h"
#include "Finance.h"
#include "MainForm.h"
#include "UrlOpener.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

struct TReportRuns {
    std::vector<double> Seconds;
    qint64 FileSize = 0;
};

// Triggers the report's action ARuns times; each run ends when the report's closing message
// shows, which is then closed.
TReportRuns TimeReport(QAction* AReport, int ARuns, const QStringList& AOpened)
{
    TReportRuns runs;
    for (int run = 0; run < ARuns; ++run) {
        QElapsedTimer timer;
        double seconds = -1;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seconds = Seconds(timer);
                watch.stop();
                modal->close();
            }
        });
        const qsizetype opened = AOpened.size();
        watch.start();
        timer.start();
        AReport->trigger();
        if (seconds < 0 || AOpened.size() != opened + 1)
            throw std::runtime_error("the report " + AReport->objectName().toStdString() + " did not finish");
        runs.Seconds.push_back(seconds);
        runs.FileSize = QFileInfo(AOpened.last()).size();
    }
    return runs;
}

void Print(const char* AName, const TReportRuns& ARuns)
{
    PrintSeconds(AName, ARuns.Seconds);
    std::printf("  file %lld bytes\n", static_cast<long long>(ARuns.FileSize));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const TBenchSettings settings = RegisterSettings(TBenchArguments(args, 1, RegisterOptions()));
        // The kernel reads the register with the regional settings of the system.
        qputenv("LC_ALL", (settings.Locale + QStringLiteral(".UTF-8")).toLatin1());
        QApplication app(argc, argv);
        InitializeApplication();
        QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
        QStringList opened;
        SetUrlOpener([&opened](const QUrl& AUrl) {
            opened << AUrl.toLocalFile();
            return true;
        });
        CreateForms(QString());
        Form1->FIsFirstActivate = false;
        Form1->SetReportFolder(folder.path());
        Form1->resize(1400, 900);
        Form1->show();
        QApplication::processEvents();

        QStringList used = settings.Used;
        if (!settings.Time.isEmpty())
            used.prepend(settings.Time);
        Form1->OpenData(WriteBenchProject(folder.path(), QStringLiteral("Register.qlm"),
                                          QFileInfo(settings.FileName).absoluteFilePath(), settings, used),
                        QString());
        if (!Form1->IsFileOrDBOpened())
            throw std::runtime_error("the file did not open: are --time, --money and --locale right?");
        QApplication::processEvents();

        std::printf("file: %s, %d records, %d used columns, %d runs\n", qPrintable(settings.FileName),
                    int(Form1->FFin->Timons().size()), int(Form1->FFin->Parameters().size()), settings.Runs);
        Print("Report in Excel", TimeReport(Form1->FUi->acReportInExcel, settings.Runs, opened));
        Print("Report in Word", TimeReport(Form1->FUi->acReportInWord, settings.Runs, opened));
        SetUrlOpener({});
        DestroyForms();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrisol-report-bench: %s\n", e.what());
        std::fprintf(stderr, "usage: tavrisol-report-bench FILE --time COLUMN --money COLUMN --used COLUMN,... "
                             "[--runs N] [--locale NAME]\n");
        return 1;
    }
    return 0;
}
