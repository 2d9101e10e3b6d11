// The menus' accelerators in every language the build writes a file for: the main window is
// made and translated as the program does it, and each of its menus is read as a user meets it.
#include "MainForm.h"
#include "TranslateForm.h"
#include "pvConstants.h"

#include <QDir>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The menu bar and every menu of the window: those of the menu bar, their submenus and the
// pop-up menus.
QWidgetList Menus(TForm1& AWindow)
{
    QWidgetList menus{AWindow.menuBar()};
    for (QMenu* menu : AWindow.findChildren<QMenu*>())
        menus << menu;
    return menus;
}

}  // namespace

// Every title of the menu bar and every item of a menu carries an accelerator (Alt and the
// letter from the window, the letter alone in an open menu), and no two of one menu share it.
TEST(MenuAccelerators, EveryItemHasALetterOfItsOwnInItsMenuInEveryLanguage)
{
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QDir folder(QStringLiteral(TAVRISOL_TRANSLATIONS_DIR));
    const QStringList languageFiles = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_EQ(languageFiles.size(), 6);
    for (const QString& languageFile : languageFiles) {
        TForm1 window;
        TranslateForm(&window, SectionTranslateBelow, folder.filePath(languageFile));
        for (QWidget* menu : Menus(window)) {
            QMap<QKeySequence, QString> taken;
            for (const QAction* item : menu->actions()) {
                if (item->isSeparator() || !item->isVisible())
                    continue;
                SCOPED_TRACE((languageFile + u' ' + menu->objectName() + QStringLiteral(": ") + item->text())
                                 .toStdString());
                const QKeySequence accelerator = QKeySequence::mnemonic(item->text());
                EXPECT_FALSE(accelerator.isEmpty());
                if (accelerator.isEmpty())
                    continue;
                EXPECT_FALSE(taken.contains(accelerator)) << "shared with " << taken.value(accelerator).toStdString();
                taken.insert(accelerator, item->text());
            }
        }
    }
}
