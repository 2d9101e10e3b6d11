// The tab "Common" of the Options dialog: the language list, the share field with its key
// filter, the two switches, and the dialog before any source is open.

#include "TimeMoneyFixture.h"

#include "Utf16Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Writes a translation file as UTF-16 little-endian: the byte-order mark, a "[Translate Below]"
// header line, then ALines. An empty ALines leaves only the header. ASSERT_TRUE only returns from
// this helper, so the calling test goes on after a failed open.
void WriteLanguageFile(const QString& AFileName, std::u16string_view ALines)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(u"[Translate Below]\r\n")
               + Utf16Text::LittleEndian(ALines));
}

}  // namespace

// Only digits and one decimal separator get in; anything else is reported and dropped.
TEST_F(TimeMoneyFixture, ShareFieldTakesDigitsAndOneSeparator)
{
    auto& share = Child<QLineEdit>(*Options, "edShareForOthers");
    EXPECT_EQ(share.text(), "0.025");
    // A case with a nonzero character is typed as that character; otherwise the key code is sent.
    // Backspace therefore goes by Qt::Key_Backspace.
    const struct {
        const char* name;
        int key;
        char character;
        const char* text;
        const char* message;
    } cases[] = {
        {"letter", Qt::Key_A, 'a', "0.025", "Invalid Key: a"},
        {"minus", Qt::Key_Minus, '-', "0.025", "Invalid Key: -"},
        {"digit", Qt::Key_5, '5', "0.0255", nullptr},
        {"second separator", Qt::Key_Period, '.', "0.0255", "Invalid Key: twice ."},
        {"backspace", Qt::Key_Backspace, 0, "0.025", nullptr},
    };
    // The cases share one field and run in order. "digit" makes "0.0255", "second separator" is
    // refused on that text, and "backspace" removes the 5 again, giving "0.025". Reordering the
    // table changes the expected texts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collector per case, so each case sees only the messages raised by its own key.
        TMessageBoxes messages;
        // Puts the cursor at the end without selecting, so a typed key appends instead of
        // replacing a selection.
        share.end(false);
        if (c.character)
            QTest::keyClick(&share, char(c.character));
        else
            QTest::keyClick(&share, Qt::Key(c.key));
        EXPECT_EQ(share.text(), c.text);
        EXPECT_EQ(messages.Texts, c.message ? QStringList{c.message} : QStringList{});
    }
    // Keys that type nothing pass: moving, and the separator once the old one is gone.
    share.setText("12");
    // "12" holds no separator, so a '.' typed at the start is accepted and gives ".12".
    QTest::keyClick(&share, Qt::Key_Home);
    QTest::keyClick(&share, '.');
    EXPECT_EQ(share.text(), ".12");
}

TEST_F(TimeMoneyFixture, EmptyShareFieldComesBackOnLeaving)
{
    ShareForOthers = 0.04;
    ShowOptions([&](TfmTimeMoney& ADialog) {
        auto& share = Child<QLineEdit>(ADialog, "edShareForOthers");
        // Shows the Common tab so the share field can take focus.
        Child<QTabWidget>(ADialog, "TabControl1").setCurrentWidget(&Child<QWidget>(ADialog, "tbCommon"));
        // Focus changes only move inside an active window, so the test waits for activation before
        // setting focus.
        ADialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog, GenerousWaitMs));
        share.setFocus();
        share.clear();
        // Moving focus away from the emptied field brings back the committed value, 0.04.
        Child<QComboBox>(ADialog, "cbLanguage").setFocus();
        EXPECT_EQ(share.text(), "0.04");
        Press(ADialog, "btCancel");
    });
}

// A share text that does not convert keeps the dialog open and changes nothing.
TEST_F(TimeMoneyFixture, ShareThatIsNoNumberKeepsTheDialogOpen)
{
    LoadSales();
    TMessageBoxes messages;
    bool stillOpen = false;
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        auto& share = Child<QLineEdit>(ADialog, "edShareForOthers");
        // setText goes around the key filter, so the second separator reaches the check made on
        // OK.
        share.setText("0.0.5");  // as a paste puts it in
        Child<QCheckBox>(ADialog, "cbHideHints").setChecked(true);
        // The refused OK leaves the dialog visible on the Common tab, and the checked box is not
        // committed yet.
        Press(ADialog, "btOK");
        stillOpen = ADialog.isVisible();
        EXPECT_EQ(Child<QTabWidget>(ADialog, "TabControl1").currentWidget()->objectName(), "tbCommon");
        EXPECT_FALSE(HideHints);
        // With a valid text the second OK commits both the share and the hint switch, and the
        // dialog closes.
        share.setText("0.05");
        Press(ADialog, "btOK");
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.Texts,
              QStringList{"Cell to \"Others\" if share less than: \"0.0.5\" is not a valid numeric value."});
    EXPECT_DOUBLE_EQ(ShareForOthers, 0.05);
    EXPECT_TRUE(HideHints);
}

// The language list holds the language files' names; another language is announced once and
// takes effect at the next start.
TEST_F(TimeMoneyFixture, LanguageChangeIsAnnouncedOnce)
{
    const QString folder = Path("Translations");
    for (const char* language : {"English", "Deutsch", "Русский"})
        WriteLanguageFile(folder + u'/' + QString::fromUtf8(language) + ".txt", u"");
    // A name starting with a dot and a folder ending in ".txt" must both stay out of the list.
    WriteLanguageFile(folder + "/.Hidden.txt", u"");
    QDir(Dir.path()).mkdir("Translations/Folder.txt");
    CurrentLanguage = "English";
    TfmTimeMoney options(nullptr, folder, TestFormats::UnitedStates());
    auto& languages = Child<QComboBox>(options, "cbLanguage");
    // The list is sorted, so the Cyrillic name comes after the Latin ones.
    EXPECT_EQ(Items(languages), (QStringList{"Deutsch", "English", "Русский"}));
    EXPECT_EQ(languages.currentText(), "English");

    // Keeping the same language announces nothing; switching to Deutsch announces once; choosing
    // Deutsch again announces nothing.
    for (const char* language : {"English", "Deutsch", "Deutsch"}) {
        SCOPED_TRACE(language);
        const QString before = CurrentLanguage;
        TMessageBoxes messages;
        WhenModal<TfmTimeMoney>([&](TfmTimeMoney& ADialog) {
            Child<QComboBox>(ADialog, "cbLanguage").setCurrentText(QString::fromUtf8(language));
            Press(ADialog, "btOK");
        });
        EXPECT_FALSE(options.ShowSettings(Fin.get()));
        EXPECT_EQ(CurrentLanguage, language);
        // The expected count is 0 when the language stays the same and 1 when it changes.
        EXPECT_EQ(messages.Texts.size(), before == language ? 0 : 1);
        if (before != language) {
            EXPECT_EQ(messages.Texts.value(0), "Reload application to see the language change");
        }
    }
}

// Before any source only "Common" is offered; OK still commits the program's options.
TEST_F(TimeMoneyFixture, BeforeAnySourceOnlyCommonIsOffered)
{
    HideHints = false;
    OpenLastAutomatic = false;
    QStringList visibleTabs;
    QString currentTab;
    // With no source loaded, ShowOptions returns false even after OK.
    EXPECT_FALSE(ShowOptions([&](TfmTimeMoney& ADialog) {
        const auto& tabs = Child<QTabWidget>(ADialog, "TabControl1");
        for (int i = 0; i < tabs.count(); ++i) {
            if (tabs.isTabVisible(i))
                visibleTabs << tabs.widget(i)->objectName();
        }
        currentTab = tabs.currentWidget()->objectName();
        Child<QCheckBox>(ADialog, "cbHideHints").setChecked(true);
        Child<QCheckBox>(ADialog, "cbOpenLastFileAutomatically").setChecked(true);
        Child<QLineEdit>(ADialog, "edShareForOthers").setText("0.1");
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(visibleTabs, QStringList{"tbCommon"});
    EXPECT_EQ(currentTab, "tbCommon");
    // Result stays false while the Common options are still committed and Options->Fin stays null.
    EXPECT_FALSE(Options->Result);
    EXPECT_TRUE(HideHints);
    EXPECT_TRUE(OpenLastAutomatic);
    EXPECT_DOUBLE_EQ(ShareForOthers, 0.1);
    EXPECT_EQ(Options->Fin, nullptr);

    // With a table every tab is back, "Base parameters" first once the action resets it.
    LoadSales();
    // Resets the current tab so the next showing starts on tab 0.
    Options->ActivateBaseParameters();
    ShowOptions([&](TfmTimeMoney& ADialog) {
        const auto& tabs = Child<QTabWidget>(ADialog, "TabControl1");
        for (int i = 0; i < tabs.count(); ++i)
            EXPECT_TRUE(tabs.isTabVisible(i)) << i;
        EXPECT_EQ(tabs.currentIndex(), 0);
        // The hint switch committed in the first showing is shown checked here.
        EXPECT_TRUE(Child<QCheckBox>(ADialog, "cbHideHints").isChecked());
        Press(ADialog, "btCancel");
    });
}

// The form translates its widgets and the texts it keeps in code; language names stay.
TEST_F(TimeMoneyFixture, TranslatesItselfUnlessTheLanguageIsEnglish)
{
    const QString folder = Path("Translations");
    WriteLanguageFile(folder + "/Deutsch.txt",
                      u"Options=Optionen\r\n"
                      u"Base parameters=Grundparameter\r\n"
                      u"Report=Bericht\r\n"
                      u"Hide hints=Hinweise ausblenden\r\n"
                      u"Deutsch=German\r\n"
                      u"Check at least one column to analyse.=Mindestens eine Spalte ankreuzen.\r\n");
    CurrentLanguage = "Deutsch";
    TranslationFileName = folder + "/Deutsch.txt";
    TfmTimeMoney options(nullptr, folder, TestFormats::UnitedStates());
    EXPECT_EQ(options.windowTitle(), "Optionen");
    EXPECT_EQ(Child<QTabWidget>(options, "TabControl1").tabText(0), "Grundparameter");
    EXPECT_EQ(Child<QLabel>(options, "lbHideHints").text(), "Hinweise ausblenden");
    // Column 4 of the rates grid header is translated as well as the widgets.
    EXPECT_EQ(Child<QTableView>(options, "GridSettings").model()->headerData(4, Qt::Horizontal).toString(),
              "Bericht");
    EXPECT_EQ(Child<QComboBox>(options, "cbLanguage").currentText(), "Deutsch");

    LoadSales();
    TMessageBoxes messages;
    WhenModal<TfmTimeMoney>([&](TfmTimeMoney& ADialog) {
        // Turning the time column off, then deselecting all, leaves no column checked. OK is then
        // refused with the translated message, and Cancel closes the dialog.
        Child<QCheckBox>(ADialog, "chbTimeDoNotUse").click();
        QTest::mouseClick(&Child<QPushButton>(ADialog, "btDeselectAll"), Qt::LeftButton);
        Press(ADialog, "btOK");
        Press(ADialog, "btCancel");
    });
    // The dialog ends with Cancel, so ShowSettings returns false.
    EXPECT_FALSE(options.ShowSettings(Fin.get()));
    EXPECT_EQ(messages.Texts, QStringList{"Mindestens eine Spalte ankreuzen."});
}
