// The main window on the screen it opens on: at a first start, and with a place and size kept
// from a larger screen or a smaller scale (1900 by 1000 pixels).
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "MainForm.h"
#include "pvConstants.h"

#include <QElapsedTimer>
#include <QSettings>

void TScreenshotScenes::SnapWindowOnItsScreen()
{
    const struct {
        const char* Name;
        bool Kept;
    } starts[] = {{"window-first-start", false}, {"window-kept-at-1900x1000", true}};
    for (const auto& start : starts) {
        DestroyForms();
        QSettings store(QStringLiteral("Tavrisol"), QStringLiteral("Pivot Table"));
        store.remove(QStringLiteral("Common"));
        if (start.Kept) {
            store.setValue("Common/State", 0);
            store.setValue("Common/Width", 1900);
            store.setValue("Common/Height", 1000);
            store.setValue("Common/Left", 10);
            store.setValue("Common/Top", 10);
        }
        store.sync();
        // In English, as at a first start.
        CurrentLanguage = QStringLiteral("English");
        ResetTextTable();
        // The example opened from the command line through a project, so that nothing is asked.
        CreateForms(WriteExampleProject(QStringLiteral("Window")));
        // Shown as the program shows it (there is no window manager here to maximize it).
        Form1->show();
        Form1->activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (Form1->FIsFirstActivate && clock.elapsed() < 30000)
            Wait(50);
        Check(Form1->IsFileOrDBOpened(), QStringLiteral("%1: the example did not open").arg(QLatin1String(start.Name)));
        Snap(QLatin1String(start.Name));
    }
}
