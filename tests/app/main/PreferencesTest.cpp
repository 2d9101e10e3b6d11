#include "AppFixture.h"
#include "FileMode.h"
#include "SparseFile.h"

#include <QChartView>
#include <QHeaderView>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PreferencesTest : public AppFixture {
protected:
    static QVariant Stored(const QString& AKey) { return PreferencesFile()->value(AKey); }
    static bool IsStored(const QString& AKey) { return PreferencesFile()->contains(AKey); }
    static QStringList StoredKeys(const QString& ASection)
    {
        const std::unique_ptr<QSettings> store = PreferencesFile();
        store->beginGroup(ASection);
        return store->childKeys();
    }

    // Starts the window over a preferences file that is none the program writes, made by AMake, in
    // a process of its own: a start that read it would take minutes, or wait for ever. The window
    // starts at once with the defaults, says why once it shows (AReason, then what it does), and
    // leaves the file as it was at exit. Ends the process with 0 when all of that holds.
    [[noreturn]] static void StartOverUnreadablePreferences(const std::function<void(const QString&)>& AMake,
                                                            const QString& AReason)
    {
        ::alarm(100);
        const QString store = PreferencesFile()->fileName();
        DestroyForms();
        QFile::remove(store);
        AMake(store);
        const qint64 size = QFileInfo(store).size();
        const bool regular = QFileInfo(store).isFile();
        CreateForms(QString());
        QString message;
        AnswerMessageBox(QMessageBox::Ok, &message);
        Form1->show();
        Form1->activateWindow();
        WaitFor([&] { return !message.isEmpty(); });
        const QString expected = AReason.arg('"' + QDir::toNativeSeparators(store) + '"') + '\n' + SPreferencesNotRead;
        const bool started = message == expected && CurrentLanguage == "English" && Form1->isMaximized()
                             && Form1->FRecentDocuments.empty();
        DestroyForms();
        const bool kept = QFileInfo(store).size() == size && QFileInfo(store).isFile() == regular;
        if (!started || !kept)
            std::fprintf(stderr, "started: %d, file kept: %d, message: %s\n", started, kept, qPrintable(message));
        std::_Exit(started && kept ? 0 : 1);
    }
};

TEST_F(PreferencesTest, AFirstStartIsMaximizedWithTheDefaultsAndStoresNoNormalSize)
{
    EXPECT_TRUE(Form1->isMaximized());
    EXPECT_EQ(CurrentLanguage, "English");
    EXPECT_DOUBLE_EQ(ShareForOthers, 0.025);
    EXPECT_FALSE(OpenLastAutomatic);
    EXPECT_FALSE(HideHints);
    EXPECT_TRUE(Form1->FRecentDocuments.empty());
    RestartForms();
    EXPECT_EQ(Stored("Common/State").toInt(), 2);
    EXPECT_FALSE(IsStored("Common/Width"));
    EXPECT_EQ(Stored("Common/Language").toString(), "English");
}

// The store keeps the recent connection strings with their passwords: only its owner may read
// it, whether it is new or was readable by others before.
TEST_F(PreferencesTest, TheStoreIsItsOwnersAlone)
{
    const QString store = PreferencesFile()->fileName();
    const QString connection = "Provider=PostgreSQL;Host=db;Database=sales;User ID=ann;Password=s3cret";
    for (const int modeBefore : {-1, 0644}) {
        SCOPED_TRACE(modeBefore);
        if (modeBefore >= 0)
            ASSERT_TRUE(SetFileMode(store, modeBefore));
        else
            ASSERT_FALSE(QFile::exists(store));
        Form1->AddRecentDocument(connection, "SELECT * FROM sales");
        RestartForms();
        EXPECT_EQ(FileMode(store), 0600);
        EXPECT_EQ(Stored("RecentDocuments/0").toString(), connection);
    }
}

TEST_F(PreferencesTest, TheWindowComesBackAsItWasClosed)
{
    // Normal: its size and place (which the test's screen of 800 by 600 pixels holds).
    Form1->showNormal();
    Form1->resize(640, 480);
    Form1->move(30, 40);
    RestartForms();
    Form1->show();
    EXPECT_FALSE(Form1->isMaximized());
    EXPECT_EQ(Form1->size(), QSize(640, 480));
    EXPECT_EQ(Form1->pos(), QPoint(30, 40));

    // Maximized or minimized: maximized and shown, with the last normal size kept for later.
    const struct {
        const char* Case;
        void (QWidget::*Show)();
        int State;
    } states[] = {{"maximized", &QWidget::showMaximized, 2}, {"minimized", &QWidget::showMinimized, 1}};
    for (const auto& c : states) {
        SCOPED_TRACE(c.Case);
        (Form1->*c.Show)();
        RestartForms();
        EXPECT_EQ(Stored("Common/State").toInt(), c.State);
        EXPECT_EQ(Stored("Common/Width").toInt(), 640);
        Form1->show();
        EXPECT_TRUE(Form1->isMaximized());
        EXPECT_FALSE(Form1->isMinimized());
        EXPECT_TRUE(Form1->isVisible());
        Form1->showNormal();
        EXPECT_EQ(Form1->size(), QSize(640, 480));
    }
}

TEST_F(PreferencesTest, OnlyTheSixLowerCaseLanguageWordsAreMapped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"german", "Deutsch"},   {"russian", "Русский"}, {"spanish", "Español"},
        {"deutsch", "deutsch"},  {"German", "German"},   {"Italiano", "Italiano"}};
    for (const auto& [stored, language] : cases) {
        RestartForms(QString(), [&](QSettings& AStore) { AStore.setValue("Common/Language", QString::fromUtf8(stored)); });
        EXPECT_EQ(CurrentLanguage, QString::fromUtf8(language)) << stored;
    }
    RestartForms();
    EXPECT_EQ(Stored("Common/Language").toString(), "Italiano");
}

TEST_F(PreferencesTest, TheOptionsAndPanelSizesComeBack)
{
    RestartForms(QString(), [](QSettings& AStore) {
        AStore.setValue("Common/Width", 780);
        AStore.setValue("Common/Height", 560);
        AStore.setValue("Common/State", 0);
        AStore.setValue("Common/ShareForOthers", 0.05);
        AStore.setValue("Common/HideHints", 1);
        AStore.setValue("Common/PropertiesWidth", 300.0);
        AStore.setValue("Common/PanelHeight", 180.0);
        AStore.setValue("Common/RateWidth", 120.0);
        AStore.setValue("Common/RateIndex", 1);
    });
    EXPECT_DOUBLE_EQ(ShareForOthers, 0.05);
    EXPECT_TRUE(HideHints);
    Form1->show();
    QHeaderView* header = Ui().sgInfo->horizontalHeader();
    EXPECT_TRUE(WaitFor([&] { return Ui().Panel1->height() == 180; })) << Ui().Panel1->height();
    // The rate column stands second, so it fills the rest of the grid beside the value column.
    EXPECT_EQ(header->visualIndex(0), 1);
    EXPECT_EQ(Ui().sgInfo->columnWidth(0) + Ui().sgInfo->columnWidth(1), Ui().sgInfo->viewport()->width());
    // The info panel has its width beside the chart.
    Form1->Chart()->show();
    EXPECT_TRUE(WaitFor([&] { return Ui().pnProperties->width() == 300; })) << Ui().pnProperties->width();

    // Changed panels are kept: the user drags the handle beside the info panel.
    QSplitterHandle* handle = Ui().Splitter2->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(40, 0));
    ASSERT_EQ(Ui().pnProperties->width(), 260);
    const int height = Ui().Splitter1->sizes().value(0) + Ui().Splitter1->sizes().value(1);
    Ui().Splitter1->setSizes({height - 220, 220});
    ShareForOthers = 0.1;
    RestartForms();
    EXPECT_DOUBLE_EQ(Stored("Common/PropertiesWidth").toDouble(), 260);
    EXPECT_DOUBLE_EQ(Stored("Common/PanelHeight").toDouble(), 220);
    EXPECT_DOUBLE_EQ(Stored("Common/ShareForOthers").toDouble(), 0.1);
    EXPECT_EQ(Stored("Common/RateIndex").toInt(), 1);

    // While the chart is hidden the info panel fills the panel: its own width stays stored.
    // A window shown maximized gives the lower panel its height as well.
    Form1->showMaximized();
    EXPECT_TRUE(WaitFor([&] { return Ui().Panel1->height() == 220; })) << Ui().Panel1->height();
    RestartForms();
    EXPECT_DOUBLE_EQ(Stored("Common/PropertiesWidth").toDouble(), 260);
}

TEST_F(PreferencesTest, RecentDocumentsAreReadUpToTheFirstGapAndStoredWithoutStaleKeys)
{
    const QString connection = "Provider=SQLite;Data Source=/data/Sales.sqlite";
    RestartForms(QString(), [&](QSettings& AStore) {
        AStore.setValue("RecentDocuments/0", Folder.filePath("Vanished.csv"));
        AStore.setValue("RecentDocuments/1", connection);
        AStore.setValue("RecentDocuments/2", "/data/Second, with comma.csv");
        AStore.setValue("RecentDocuments/4", "/data/AfterTheGap.csv");
        AStore.setValue("RecentSQLs/1", "SELECT *\r\nFROM Sales WHERE Region = 'North'");
        AStore.setValue("RecentSQLs/4", "SELECT 4");
    });
    ASSERT_EQ(Form1->FRecentDocuments.size(), 3u);
    EXPECT_EQ(Form1->FRecentDocuments[1].Text, connection);
    EXPECT_EQ(Form1->FRecentSQLs.value(Form1->FRecentDocuments[1].SqlIndex),
              "SELECT *\r\nFROM Sales WHERE Region = 'North'");
    EXPECT_EQ(Form1->FRecentDocuments[2].SqlIndex, -1);
    EXPECT_EQ(Ui().miRecentDocuments->actions().size(), 3);

    // The vanished file leaves the list; the store then holds exactly the two others.
    AnswerMessageBox(QMessageBox::Ok);
    Ui().miRecentDocuments->actions()[0]->trigger();
    RestartForms();
    EXPECT_EQ(StoredKeys("RecentDocuments"), QStringList({"0", "1"}));
    EXPECT_EQ(StoredKeys("RecentSQLs"), QStringList({"0", "1"}));
    EXPECT_EQ(Stored("RecentDocuments/0").toString(), connection);
    EXPECT_EQ(Stored("RecentSQLs/0").toString(), "SELECT *\r\nFROM Sales WHERE Region = 'North'");
    EXPECT_EQ(Stored("RecentDocuments/1").toString(), "/data/Second, with comma.csv");
    EXPECT_EQ(Stored("RecentSQLs/1").toString(), "");
    EXPECT_EQ(Form1->FRecentSQLs, QStringList({"SELECT *\r\nFROM Sales WHERE Region = 'North'"}));
}

// Only as many recent documents as the window keeps are read, however many the store holds.
TEST_F(PreferencesTest, OnlyTheRecentDocumentsTheWindowKeepsAreRead)
{
    RestartForms(QString(), [](QSettings& AStore) {
        for (int k = 0; k < 1000; ++k) {
            AStore.setValue(QString("RecentDocuments/%1").arg(k),
                            QString("Provider=SQLite;Data Source=/data/%1.db").arg(k));
            AStore.setValue(QString("RecentSQLs/%1").arg(k), QString("SELECT %1").arg(k));
        }
    });
    ASSERT_EQ(Form1->FRecentDocuments.size(), 25u);
    EXPECT_EQ(Form1->FRecentSQLs.size(), 25);
    EXPECT_EQ(Form1->FRecentSQLs.value(Form1->FRecentDocuments[24].SqlIndex), "SELECT 24");
    EXPECT_EQ(Ui().miRecentDocuments->actions().size(), 25);
}

TEST_F(PreferencesTest, APreferencesFileNoneTheProgramWritesIsNotRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartOverUnreadablePreferences(
                    [](const QString& AStore) { MakeSparseFile(AStore, qint64(1) << 30); },
                    "The file %1 is larger than 4 MB, far larger than any such file the program writes, so it is "
                    "not read."),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(StartOverUnreadablePreferences(
                    [](const QString& AStore) { ::mkfifo(QFile::encodeName(AStore).constData(), 0600); },
                    "%1 cannot be opened: it is a named pipe, not a regular file."),
                testing::ExitedWithCode(0), "");
}

TEST_F(PreferencesTest, AValueOfTheWrongKindReadsAsItsDefault)
{
    RestartForms(QString(), [](QSettings& AStore) {
        AStore.setValue("Common/Language", QStringList({"English", "Deutsch"}));
        AStore.setValue("Common/ShareForOthers", "lots");
        AStore.setValue("Common/OpenLastAutomatic", "yes");
        AStore.setValue("Common/HideHints", "1");
        AStore.setValue("Common/Width", "wide");
        AStore.setValue("Common/State", "normal");
        AStore.setValue("Common/PanelHeight", "nan");
        AStore.setValue("Common/RateWidth", "x");
        AStore.setValue("Common/RateIndex", "1.5");
    });
    EXPECT_EQ(CurrentLanguage, "English");
    EXPECT_DOUBLE_EQ(ShareForOthers, 0.025);
    EXPECT_FALSE(OpenLastAutomatic);
    EXPECT_TRUE(HideHints);
    EXPECT_TRUE(Form1->isMaximized());
    EXPECT_EQ(Ui().sgInfo->horizontalHeader()->visualIndex(0), 0);
    // The next exit writes sound values again.
    RestartForms();
    EXPECT_DOUBLE_EQ(Stored("Common/ShareForOthers").toDouble(), 0.025);
    EXPECT_EQ(Stored("Common/OpenLastAutomatic").toInt(), 0);
}

}  // namespace
