/*
 * Checks that a staged `cmake --install` of the build puts everything in place under the prefix:
 * the executable, each data file, the desktop entry and three icon sizes. It also checks that
 * ProgramDataFolderOf maps the installed bin folder to the data folder under share. A second test
 * checks the build tree, where the program folder is its own data folder and holds the same files.
 * Both guides there must be real PDFs. Install runs cmake as a child process. The tests rely on
 * the macros TAVRISOL_CMAKE, TAVRISOL_BUILD_DIR and TAVRISOL_PROGRAM_DIR.
 */
#include "ApplicationFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Relative to the prefix, so the first test can join it onto destDir/usr and compare it with what
// ProgramDataFolderOf returns.
const QString DataFolder = QStringLiteral("share/tavrisol-pivot-table");

// What the program reads from its data folder.
const char* const DataFiles[] = {
    "Translations/English.txt", "Translations/Русский.txt", "Translations/Français.txt",
    "Translations/Deutsch.txt", "Translations/Italiano.txt", "Translations/Español.txt",
    "Help.pdf", "HelpRus.pdf",
    "Examples/en/Sales.csv", "Examples/en/Sales.xlsx", "Examples/en/DB/SalesDataBase.sqlite",
    "Examples/ru/Sales.csv", "Examples/ru/Sales.xlsx", "Examples/ru/DB/SalesDataBase.sqlite",
};

// `cmake --install` of the build with prefix /usr into ADestDir, as a package build does it.
void Install(const QString& ADestDir)
{
    QProcess cmake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DESTDIR set, cmake writes each file to ADestDir followed by its /usr path, so nothing
    // is installed into the real /usr.
    environment.insert("DESTDIR", ADestDir);
    cmake.setProcessEnvironment(environment);
    // Merged channels let the failure message below carry cmake's errors along with its normal
    // output.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(TAVRISOL_CMAKE, {"--install", TAVRISOL_BUILD_DIR, "--prefix", "/usr"});
    // Waits at most two minutes; a timeout fails here before the exit code is read.
    ASSERT_TRUE(cmake.waitForFinished(120000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();
}

}  // namespace

TEST(Install, PutsTheProgramAndWhatItReadsWhereTheProgramLooks)
{
    // The staging tree is removed when destDir goes out of scope at the end of the test.
    const QTemporaryDir destDir;
    Install(destDir.path());
    const QDir usr(destDir.filePath("usr"));

    const QFileInfo program(usr.filePath("bin/tavrisol-pivot-table"));
    EXPECT_TRUE(program.isFile());
    EXPECT_TRUE(program.isExecutable());
    for (const char* file : DataFiles)
        EXPECT_TRUE(QFileInfo(usr.filePath(DataFolder + u'/' + QString::fromUtf8(file))).isFile())
            << file;
    EXPECT_TRUE(
        QFileInfo(usr.filePath("share/applications/tavrisol-pivot-table.desktop")).isFile());
    // The hicolor theme keeps one PNG per size folder, so each size is checked under its own path.
    for (const char* size : {"48x48", "128x128", "256x256"}) {
        EXPECT_TRUE(QFileInfo(usr.filePath(QStringLiteral("share/icons/hicolor/%1/apps/"
                                                          "tavrisol-pivot-table.png")
                                               .arg(size)))
                        .isFile())
            << size;
    }

    // The installed program, started from bin/, finds its data under share/.
    EXPECT_EQ(ProgramDataFolderOf(usr.filePath("bin")), usr.filePath(DataFolder));
}

TEST(Install, TheProgramInTheBuildTreeReadsWhatLiesBesideIt)
{
    const QDir programDir(TAVRISOL_PROGRAM_DIR);
    // In the build tree the data lies beside the executable, so the data folder equals the program
    // folder itself.
    EXPECT_EQ(ProgramDataFolderOf(programDir.path()), programDir.path());
    for (const char* file : DataFiles)
        EXPECT_TRUE(QFileInfo(programDir.filePath(QString::fromUtf8(file))).isFile()) << file;
    for (const char* guide : {"Help.pdf", "HelpRus.pdf"}) {
        QFile pdf(programDir.filePath(guide));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << guide;
        // A PDF starts with the bytes "%PDF-"; together with the size floor this rejects an empty
        // file or one that is not a PDF.
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << guide;
        EXPECT_GT(pdf.size(), 10000) << guide;
    }
}
