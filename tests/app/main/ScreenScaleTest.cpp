// The program on screens of several sizes and scales: ScreenScaleCases runs in a process of its
// own for each, on an offscreen screen of that size with Qt's scale factor set.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TScreen {
    int Width;
    int Height;
    const char* Scale;
};

void PrintTo(const TScreen& AScreen, std::ostream* AStream)
{
    *AStream << AScreen.Width << "x" << AScreen.Height << " at scale " << AScreen.Scale;
}

class ScreenScaleTest : public testing::TestWithParam<TScreen> {};

TEST_P(ScreenScaleTest, TheProgramFitsTheScreen)
{
    const TScreen screen = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The offscreen platform reads its screens from such a file.
    const QString configuration = folder.filePath(QStringLiteral("screen.json"));
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.Width)
                   .arg(screen.Height)
                   .toUtf8());
    file.close();

    QProcess cases;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuration);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.Scale));
    cases.setProcessEnvironment(environment);
    cases.setProcessChannelMode(QProcess::MergedChannels);
    cases.start(QStringLiteral(SCREEN_SCALE_CASES), {});
    ASSERT_TRUE(cases.waitForStarted());
    ASSERT_TRUE(cases.waitForFinished(100000));
    const QByteArray output = cases.readAll();
    EXPECT_EQ(cases.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cases.exitCode(), 0) << output.toStdString();
}

// A full HD screen at the scales a desktop offers, and a laptop's smaller one scaled up, on
// which the larger dialogs cannot shrink enough and scroll instead.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleTest,
                         testing::Values(TScreen{1920, 1080, "1"}, TScreen{1920, 1080, "1.5"},
                                         TScreen{1920, 1080, "2"}, TScreen{1366, 768, "2"}));

}  // namespace
