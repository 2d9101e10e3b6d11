// Shows the real program on an X display (Xvfb in scripts/screenshots.sh and in the tests)
// and writes a picture of each state a user meets into a folder:
//   tavrisol-screenshots FOLDER EXAMPLE [--window]
// The forms are made as the program makes them, with EXAMPLE as the command-line source, in
// a preferences folder of their own. Exits non-zero when the window did not show the data
// of a source it opened (the example, the project saved from it, the example workbook and the
// example database). With --window it shows only how the window opens on the screen.

#include "AppForms.h"
#include "ScreenshotScenes.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool windowOnly = arguments.size() == 4 && arguments[3] == QLatin1String("--window");
    if (arguments.size() != 3 && !windowOnly) {
        std::fprintf(stderr, "usage: tavrisol-screenshots FOLDER EXAMPLE [--window]\n");
        return 2;
    }
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    InitializeApplication();
    QDir().mkpath(arguments[1]);
    TScreenshotScenes scenes(arguments[1], arguments[2]);
    return (windowOnly ? scenes.RunWindowOnItsScreen() : scenes.Run()) ? 0 : 1;
}
