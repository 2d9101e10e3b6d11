/*
 * Checks the main window's recent-documents list: the FRecentDocuments entries, each with its Text
 * and an SqlIndex into FRecentSQLs, and the miRecentDocuments menu built from them. Most tests
 * call AddRecentDocument directly, then compare the entries and the menu, whose item data is the
 * entry's position. The tests cover a duplicate source in another case, the cap of 25 entries, a
 * query text kept from its first use, hidden passwords and escaped ampersands in item texts, and
 * the temporary project kept out. They also check that a vanished file is reported and removed
 * when its item is triggered.
 */
#include "AppFixture.h"

namespace {

using RecentDocumentsTest = AppFixture;

// Entry texts in list order, newest first.
QStringList EntryTexts()
{
    QStringList texts;
    for (const TRecentDocument& entry : Form1->FRecentDocuments)
        texts << entry.Text;
    return texts;
}

// The menu items' texts and tags, as "text#tag".
QStringList MenuItems()
{
    QStringList items;
    // text() is the label shown to the user, which can differ from the entry's Text; data() holds
    // the entry's position.
    for (QAction* item : Form1->FUi->miRecentDocuments->actions())
        items << item->text() + u'#' + QString::number(item->data().toInt());
    return items;
}

TEST_F(RecentDocumentsTest, TheSameSourceInAnotherCaseMovesItsEntryToTheTop)
{
    Form1->AddRecentDocument("/data/Sales.csv", QString());
    Form1->AddRecentDocument("/data/Other.csv", QString());
    // The path differs only in case, so the existing entry moves to the top and keeps its first
    // spelling, "/data/Sales.csv".
    Form1->AddRecentDocument("/DATA/sales.CSV", QString());
    EXPECT_EQ(EntryTexts(), QStringList({"/data/Sales.csv", "/data/Other.csv"}));
    EXPECT_EQ(MenuItems(), QStringList({"/data/Sales.csv#0", "/data/Other.csv#1"}));
}

TEST_F(RecentDocumentsTest, The26thSourceDropsTheOldest)
{
    // Adding 26 files to a list of 25 drops File1; File26 ends up first and File2 last, with tags
    // 0 to 24 following position.
    for (int k = 1; k <= 26; ++k)
        Form1->AddRecentDocument(QString("/data/File%1.csv").arg(k), QString());
    ASSERT_EQ(Form1->FRecentDocuments.size(), 25u);
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, "/data/File26.csv");
    EXPECT_EQ(Form1->FRecentDocuments.back().Text, "/data/File2.csv");
    const QStringList items = MenuItems();
    ASSERT_EQ(items.size(), 25);
    EXPECT_EQ(items[0], "/data/File26.csv#0");
    EXPECT_EQ(items[24], "/data/File2.csv#24");
}

TEST_F(RecentDocumentsTest, ADatabaseEntryKeepsTheSqlTextOfItsFirstUse)
{
    const QString connection = "Provider=SQLite;Data Source=/data/Sales.sqlite";
    Form1->AddRecentDocument(connection, "SELECT * FROM Sales");
    Form1->AddRecentDocument("/data/Sales.csv", QString());
    // Reusing the connection with another query leaves one text in FRecentSQLs, the first query;
    // the CSV entry has no query and so has SqlIndex -1.
    Form1->AddRecentDocument(connection, "SELECT Region FROM Sales");
    ASSERT_EQ(EntryTexts(), QStringList({connection, "/data/Sales.csv"}));
    EXPECT_EQ(Form1->FRecentSQLs.value(Form1->FRecentDocuments[0].SqlIndex), "SELECT * FROM Sales");
    EXPECT_EQ(Form1->FRecentSQLs.size(), 1);
    EXPECT_EQ(Form1->FRecentDocuments[1].SqlIndex, -1);
}

TEST_F(RecentDocumentsTest, MenuItemsShowNoPasswordAndNoShortcutMarks)
{
    Form1->AddRecentDocument("Provider=PostgreSQL;Host=db;User ID=ann;Password=secret", "SELECT 1");
    Form1->AddRecentDocument("/data/R&D.csv", QString());
    // The newest entry comes first; "&" is doubled so the menu shows it rather than taking it as a
    // shortcut mark, and the password is shown as "***".
    EXPECT_EQ(MenuItems(), QStringList({"/data/R&&D.csv#0", "Provider=PostgreSQL;Host=db;User ID=ann;Password=***#1"}));
    // The entry itself keeps what reconnects.
    EXPECT_EQ(Form1->FRecentDocuments[1].Text, "Provider=PostgreSQL;Host=db;User ID=ann;Password=secret");
}

TEST_F(RecentDocumentsTest, TheTemporaryProjectOfUpdateDataNeverEntersTheList)
{
    Form1->AddRecentDocument(Folder.filePath(TempProjectFileName), QString());
    EXPECT_TRUE(Form1->FRecentDocuments.empty());
    EXPECT_TRUE(Ui().miRecentDocuments->actions().isEmpty());
}

TEST_F(RecentDocumentsTest, ASourceAlreadyInTheListMovesToTheTopAndHidesTheCallout)
{
    OpenSales();
    // The callout shows after opening; adding the open project again must hide it.
    ASSERT_TRUE(Ui().CalloutPanel1->isVisibleTo(Form1));
    const QString project = Form1->FFileName;
    Form1->AddRecentDocument(Folder.filePath("Other.csv"), QString());
    Form1->AddRecentDocument(project, QString());
    EXPECT_EQ(EntryTexts(), QStringList({project, Folder.filePath("Other.csv")}));
    EXPECT_FALSE(Ui().CalloutPanel1->isVisibleTo(Form1));
}

TEST_F(RecentDocumentsTest, AnItemOpensItsSourceAndAVanishedFileIsReportedAndRemoved)
{
    const QString project = WriteProject("Sales.qlm", WriteSales(), "Date", "Amount", {"Date", "Region"});
    const QString vanished = Folder.filePath("Vanished.csv");
    Form1->AddRecentDocument(project, QString());
    Form1->AddRecentDocument(vanished, QString());

    QString message;
    // The message box is answered with Ok and its text kept in message.
    AnswerMessageBox(QMessageBox::Ok, &message);
    // Item 0 is the vanished file, the newest entry.
    Ui().miRecentDocuments->actions()[0]->trigger();
    EXPECT_EQ(message, vanished + " file does not exist");
    EXPECT_EQ(EntryTexts(), QStringList({project}));
    // This is polled with WaitFor, so a menu rebuilt only after the trigger returns still passes.
    EXPECT_TRUE(WaitFor([] { return MenuItems() == QStringList({Form1->FRecentDocuments[0].Text + "#0"}); }));
    EXPECT_FALSE(Form1->IsFileOrDBOpened());

    // After the removal, item 0 is the project, and triggering it opens the project.
    Ui().miRecentDocuments->actions()[0]->trigger();
    EXPECT_EQ(Form1->FFileName, project);

    // The next start shows the shorter list.
    RestartForms();
    // The shortened list was stored at exit and read back on the restart.
    EXPECT_EQ(EntryTexts(), QStringList({project}));
}

}  // namespace
