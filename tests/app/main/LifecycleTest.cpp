#include "AppFixture.h"
#include "ApplicationFolders.h"
#include "UrlOpener.h"

#include <QMenuBar>
#include <QScopeGuard>

namespace {

// The window's start and close as they depend on opening and saving.
class LifecycleTest : public AppFixture {
protected:
    // Shows the window and makes it active, as the program's start does.
    static void ShowAndActivate()
    {
        Form1->show();
        Form1->activateWindow();
    }

    // The error box that the window shows when it starts with ASource on its command line.
    static QString StartError(const QString& ASource)
    {
        RestartForms(ASource);
        QString error;
        AnswerMessageBox(QMessageBox::Ok, &error);
        ShowAndActivate();
        EXPECT_TRUE(WaitFor([&] { return !error.isEmpty(); }));
        return error;
    }

    // Counts the sources that the window shows from now on (each replaces the kernel).
    static std::shared_ptr<int> CountOpens()
    {
        auto count = std::make_shared<int>(0);
        QObject::connect(Form1, &TForm1::KernelAboutToChange, [count] { ++*count; });
        return count;
    }

    static QByteArray Content(const QString& AFile)
    {
        QFile file(AFile);
        return !AFile.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(LifecycleTest, TheCloseQuestionWithUnsavedChanges)
{
    enum TSource { Project, DataFile };
    const struct {
        const char* Name;
        TSource Source;
        QMessageBox::StandardButton Answer;
        const char* SaveAs;  // the Save As dialog's answer; empty cancels it
        bool Closes;
        bool Written;
    } cases[] = {
        {"Cancel keeps the window", Project, QMessageBox::Cancel, nullptr, false, false},
        {"No closes without saving", Project, QMessageBox::No, nullptr, true, false},
        {"Yes writes the project and closes", Project, QMessageBox::Yes, nullptr, true, true},
        {"Yes on a data file, Save As cancelled", DataFile, QMessageBox::Yes, "", false, false},
        {"Yes on a data file, saved as a project", DataFile, QMessageBox::Yes, "Saved.qlm", true, true}};
    int k = 0;
    for (const auto& c : cases) {
        RestartForms();
        const QString sales = WriteSales();
        QString written;
        if (c.Source == Project) {
            written = WriteProject(QString("Case%1.qlm").arg(k++), sales, "Date", "Amount", {"Date", "Region"});
            Form1->OpenData(written, QString());
        } else {
            AnswerSalesSettings();
            Form1->OpenData(sales, QString());
            written = c.SaveAs && *c.SaveAs ? Folder.filePath(QString("Case%1.qlm").arg(k++)) : QString();
        }
        const QByteArray before = Content(written);
        Form1->show();
        // A column moved or resized: unsaved changes.
        Ui().acSave->setEnabled(true);
        QString question;
        AnswerMessageBox(c.Answer, &question);
        if (c.SaveAs)
            AnswerFileDialog(written);
        const bool closed = Form1->close();
        EXPECT_EQ(question, SConfirmSaveChanges) << c.Name;
        EXPECT_EQ(closed, c.Closes) << c.Name;
        EXPECT_EQ(Form1->isVisible(), !c.Closes) << c.Name;
        if (!written.isEmpty()) {
            EXPECT_EQ(Content(written) != before, c.Written) << c.Name;
        }
    }
}

TEST_F(LifecycleTest, SavedChangesCloseWithoutAQuestion)
{
    OpenSales();
    Form1->show();
    ASSERT_FALSE(Ui().acSave->isEnabled());
    EXPECT_TRUE(Form1->close());
}

TEST_F(LifecycleTest, TheCommandLineSourceOpensAtTheFirstActivationOnly)
{
    const QString sales = WriteSales();
    const QString named = WriteProject("Named.qlm", sales, "Date", "Amount", {"Date", "Region"});
    const QString recent = WriteProject("Recent.qlm", sales, "Date", "Amount", {"Date"});
    // The command line wins over "open the last document automatically".
    RestartForms(named, [&](QSettings& AStore) {
        AStore.setValue("Common/OpenLastAutomatic", 1);
        AStore.setValue("RecentDocuments/0", recent);
    });
    const auto opens = CountOpens();
    ShowAndActivate();
    ASSERT_TRUE(WaitFor([] { return Form1->IsFileOrDBOpened(); }));
    EXPECT_EQ(Form1->FFileName, named);
    EXPECT_EQ(*opens, 1);
    EXPECT_FALSE(Form1->FIsFirstActivate);

    // Another window takes the focus and gives it back: nothing is opened again.
    QWidget other;
    other.show();
    other.activateWindow();
    WaitFor([&] { return other.isActiveWindow(); });
    Form1->activateWindow();
    WaitFor([] { return Form1->isActiveWindow(); });
    ProcessEventRounds();
    EXPECT_EQ(*opens, 1);
}

TEST_F(LifecycleTest, ARelativeCommandLinePathNamesTheFileInTheStartFolder)
{
    // Started from a shell in the data's folder; the project is saved into another folder.
    const QString sales = WriteSales();
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    const auto backToStartFolder = qScopeGuard([&] { QDir::setCurrent(startFolder); });
    RestartForms("Sales.csv");
    AnswerSalesSettings();
    ShowAndActivate();
    ASSERT_TRUE(WaitFor([] { return Form1->IsFileOrDBOpened(); }));
    EXPECT_EQ(Form1->FFileName, sales);
    ASSERT_EQ(Form1->FRecentDocuments.size(), 1u);
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, sales);

    ASSERT_TRUE(QDir(Folder.path()).mkdir("Projects"));
    const QString project = Folder.filePath("Projects/Sales.qlm");
    AnswerFileDialog(project);
    Ui().acSaveAs->trigger();
    // The project names the data wherever it is opened from.
    EXPECT_EQ(IniFile(project).ReadString(SectionKernel, KeyFileName, QString()), sales);
}

TEST_F(LifecycleTest, OpenLastAutomaticallyOpensTheNewestRecentDocument)
{
    const QString sales = WriteSales();
    const QString newest = WriteProject("Newest.qlm", sales, "Date", "Amount", {"Date", "Region"});
    const QString older = WriteProject("Older.qlm", sales, "Date", "Amount", {"Date"});
    RestartForms(QString(), [&](QSettings& AStore) {
        AStore.setValue("Common/OpenLastAutomatic", 1);
        AStore.setValue("RecentDocuments/0", newest);
        AStore.setValue("RecentDocuments/1", older);
    });
    ShowAndActivate();
    ASSERT_TRUE(WaitFor([] { return Form1->IsFileOrDBOpened(); }));
    EXPECT_EQ(Form1->FFileName, newest);
}

TEST_F(LifecycleTest, OpenLastAutomaticallyReportsAVanishedNewestDocument)
{
    const QString vanished = Folder.filePath("Vanished.qlm");
    RestartForms(QString(), [&](QSettings& AStore) {
        AStore.setValue("Common/OpenLastAutomatic", 1);
        AStore.setValue("RecentDocuments/0", vanished);
    });
    QString message;
    AnswerMessageBox(QMessageBox::Ok, &message);
    ShowAndActivate();
    ASSERT_TRUE(WaitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, vanished + " file does not exist");
    EXPECT_TRUE(Form1->FRecentDocuments.empty());
    EXPECT_FALSE(Form1->IsFileOrDBOpened());
}

TEST_F(LifecycleTest, OpenLastAutomaticallyWithoutRecentDocumentsOpensNothing)
{
    RestartForms(QString(), [](QSettings& AStore) { AStore.setValue("Common/OpenLastAutomatic", 1); });
    const auto opens = CountOpens();
    ShowAndActivate();
    ASSERT_TRUE(WaitFor([] { return !Form1->FIsFirstActivate; }));
    EXPECT_EQ(*opens, 0);
}

TEST_F(LifecycleTest, AnUnreadableCommandLineSourceShowsItsErrorAndTheWindowGoesOn)
{
    const QString error = StartError(Folder.filePath("Missing.csv"));
    EXPECT_TRUE(error.contains("Missing.csv")) << error.toStdString();
    EXPECT_TRUE(WaitFor([] { return !Form1->FIsFirstActivate; }));
    EXPECT_FALSE(Form1->IsFileOrDBOpened());
    EXPECT_TRUE(Form1->isVisible());
}

// The messages of opening read in the user's language, with the names in them as they are: a
// project on the command line that is gone, and "Update data" (Ctrl+R) without a temporary
// folder.
TEST_F(LifecycleTest, OpeningMessagesReadInTheUsersLanguage)
{
    UseTextsOf(QStringLiteral("Deutsch"));
    const QString missing = Folder.filePath("Fehlt.qlm");
    EXPECT_EQ(StartError(missing), "Das Projekt \"" + QDir::toNativeSeparators(missing) + "\" existiert nicht.");

    OpenSales();
    const QByteArray temporary = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", temporary); });
    // A file where the temporary folder should be: nothing can be made in it, even by root.
    qputenv("TMPDIR", WriteFile(QStringLiteral("not-a-folder"), {}).toLocal8Bit());
    QString error;
    AnswerMessageBox(QMessageBox::Ok, &error);
    PressInWindow(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !error.isEmpty(); }));
    EXPECT_TRUE(error.startsWith("Für \"Daten aktualisieren\" kann kein temporärer Ordner angelegt werden.\nEinzelheiten: "))
        << error.toStdString();
    EXPECT_TRUE(Form1->IsFileOrDBOpened());
}

// Exit is there before any source, and closes the window from its menu.
TEST_F(LifecycleTest, ExitClosesTheWindowFromTheFileMenuBeforeAnySource)
{
    ShowAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
    ClickMenuBarItem(Ui().miFile, Ui().acExit);
    EXPECT_TRUE(WaitFor([] { return !Form1->isVisible(); }));
    EXPECT_FALSE(Form1->IsFileOrDBOpened());
}

// F1 opens the user guide with the desktop's program; when there is none, a message says
// where the guide is, so that the user can open it otherwise.
TEST_F(LifecycleTest, HelpWithoutAProgramForPdfFilesSaysWhereTheGuideIs)
{
    const QString guide = QDir::toNativeSeparators(HelpFileName(CurrentLanguage));
    for (const bool programFound : {true, false}) {
        SCOPED_TRACE(programFound ? "a program for PDF files" : "none");
        QList<QUrl> opened;
        SetUrlOpener([&](const QUrl& AUrl) {
            opened << AUrl;
            return programFound;
        });
        const auto desktopOpenerBack = qScopeGuard([] { SetUrlOpener({}); });
        ShowAndActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
        const auto pressF1 = [] { QTest::keyClick(Form1, Qt::Key_F1); };
        QString message;
        if (programFound) {
            EXPECT_EQ(ModalShownDuring(pressF1), QString());
        } else {
            AnswerMessageBox(QMessageBox::Ok, &message);
            pressF1();
        }
        ASSERT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(HelpFileName(CurrentLanguage))});
        if (!programFound) {
            ASSERT_TRUE(WaitFor([&] { return !message.isEmpty(); }));
            EXPECT_EQ(message, "No program for PDF files is installed, so the user guide cannot be shown. Open it "
                               "with a PDF viewer; it is the file " + guide);
        }
    }
}

// Qt's own texts follow the chosen language: the close question's standard buttons read in
// German, and its Cancel keeps the window with its source.
TEST_F(LifecycleTest, StandardButtonsReadInTheChosenLanguage)
{
    RestartForms(QString(), [](QSettings& AStore) { AStore.setValue("Common/Language", "Deutsch"); });
    AnswerSalesSettings();
    const QString sales = WriteSales();
    Form1->OpenData(sales, QString());
    ASSERT_TRUE(Ui().acSave->isEnabled());
    ShowAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
    QStringList buttons;
    AnswerNext<QMessageBox>([&](QMessageBox* ABox) {
        for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons << ABox->button(button)->text().remove(u'&');
        QTest::mouseClick(ABox->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    ClickMenuBarItem(Ui().miFile, Ui().acExit);
    ASSERT_TRUE(WaitFor([&] { return !buttons.isEmpty(); }));
    EXPECT_EQ(buttons, (QStringList{"Ja", "Nein", "Abbrechen"}));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->FFileName, sales);
}

// A file dialog names the places of its side bar when it is made: the open and save dialogs,
// made with the window, name the computer in the chosen language.
TEST_F(LifecycleTest, TheFileDialogsSideBarReadsInTheChosenLanguage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Русский", "Компьютер"}, {"Français", "Ordinateur"}, {"Español", "Equipo"}, {"English", "Computer"}};
    for (const auto& [language, computer] : cases) {
        SCOPED_TRACE(language);
        RestartForms(QString(), [&](QSettings& AStore) { AStore.setValue("Common/Language", QString::fromUtf8(language)); });
        for (QFileDialog* dialog : {Form1->OpenDialog1, Form1->SaveDialog1}) {
            const auto* sideBar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_NE(sideBar, nullptr);
            EXPECT_EQ(sideBar->model()->index(0, 0).data().toString(), QString::fromUtf8(computer))
                << dialog->objectName().toStdString();
        }
    }
}

}  // namespace
