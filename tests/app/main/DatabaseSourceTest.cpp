#include "AppFixture.h"
#include "DataSet.h"
#include "ModalDialog.h"
#include "PostgresSuite.h"
#include "QueryProgress.h"
#include "SourceNames.h"
#include "SqlDataSet.h"
#include "SqliteFile.h"
#include "fDBConnection.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// Database sources opened through the real data-access layer: SQLite files written by the
// test, and one round trip with a PostgreSQL server of the test's own.
class DatabaseSourceTest : public AppFixture {
protected:
    // A sales table of four rows, three of them in the North.
    QString WriteDatabase(const QString& AName) const
    {
        const QString path = Folder.filePath(AName);
        WriteSqliteFile(path, {"CREATE TABLE Sales (Day DATE, Region TEXT, Amount REAL)",
                               "INSERT INTO Sales VALUES ('2024-01-05', 'North', 100.5)",
                               "INSERT INTO Sales VALUES ('2024-01-09', 'South', 200)",
                               "INSERT INTO Sales VALUES ('2024-02-02', 'North', 50)",
                               "INSERT INTO Sales VALUES ('2024-02-20', 'North', 10)"});
        return path;
    }

    static QString Connection(const QString& AFile) { return QStringLiteral("Provider=SQLite;Data Source=") + AFile; }

    // A project over a query, written as the program writes one.
    QString WriteDatabaseProject(const QString& AName, const QString& AConnection, const QString& ASql,
                                 const QString& ADataFile = QString()) const
    {
        const QString path = WriteProject(AName, ADataFile, "Day", "Amount", {"Day", "Region"});
        IniFile project(path);
        if (!AConnection.isEmpty())
            project.WriteString("Header", KeyADOString, QString(AConnection).replace("=", "%eq%"));
        project.WriteString("Header", KeySQL, QString(ASql).replace("=", "%eq%"));
        project.WriteBool("RatesFullPivot", "Sum", false);
        project.UpdateFile();
        return path;
    }

    void AnswerSalesTableSettings() { AnswerSettings("Day", "Amount", {"Day", "Region", "Amount"}); }

    // File > Connect to database as the user does it: the connection string and the SQL text
    // typed into the dialog, then OK.
    void Connect(const QString& AConnection, const QString& ASql)
    {
        WhenModal<TfmDBConnection>([=](TfmDBConnection& ADialog) {
            ADialog.edADOString()->clear();
            QTest::keyClicks(ADialog.edADOString(), AConnection);
            ADialog.mSQL()->clear();
            QTest::keyClicks(ADialog.mSQL(), ASql);
            QTest::mouseClick(ADialog.findChild<QPushButton*>("btOK"), Qt::LeftButton);
        });
        ShowForm();
        ClickMenuBarItem(Ui().miFile, Ui().acDBConnect);
    }

    // A query that never ends, opened as the user does and stopped with a click on the button
    // of the window that shows it runs: the window goes on with the source it had, silently.
    void StopNeverEndingQuery(const QString& AConnection, const QString& ASql)
    {
        const TFinance* previous = Form1->FFin.get();
        const int records = Kernel().All()->Count;
        const QStringList shown = {Form1->FSQL, Form1->FADOString, Form1->FFileName, Form1->windowTitle()};
        TMessageBoxes boxes;
        QString running;
        WhenModal<TQueryProgress>([&](TQueryProgress& AProgress) {
            running = AProgress.findChild<QLabel*>("lbRunning")->text();
            QTest::mouseClick(AProgress.findChild<QPushButton*>("btStop"), Qt::LeftButton);
            // The window stays until the query has ended.
            const QDeadlineTimer limit(60'000);
            while (AProgress.isVisible() && !limit.hasExpired())
                QTest::qWait(10);
        });
        Connect(AConnection, ASql);
        EXPECT_EQ(running, SQueryRunning);
        EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join('\n').toStdString();
        EXPECT_EQ(Form1->FFin.get(), previous);
        EXPECT_EQ(Kernel().All()->Count, records);
        EXPECT_EQ((QStringList{Form1->FSQL, Form1->FADOString, Form1->FFileName, Form1->windowTitle()}), shown);
    }
};

TEST_F(DatabaseSourceTest, AQueryOpensIntoTheWindowAndASecondDatabaseAfterIt)
{
    AnswerSalesTableSettings();
    const QString first = Connection(WriteDatabase("Sales.sqlite"));
    Form1->OpenData(first, "SELECT * FROM Sales");
    EXPECT_EQ(Kernel().All()->Count, 4);
    EXPECT_EQ(Kernel().ParameterTime()->Name, "Day");
    EXPECT_EQ(Form1->FSQL, "SELECT * FROM Sales");
    EXPECT_EQ(Form1->FADOString, first);
    EXPECT_EQ(Form1->FFileName, first);
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - Sales.sqlite");
    EXPECT_TRUE(Ui().acSave->isEnabled());
    ASSERT_EQ(Form1->FRecentDocuments.size(), 1u);
    EXPECT_EQ(Form1->FRecentSQLs.value(Form1->FRecentDocuments[0].SqlIndex), "SELECT * FROM Sales");

    const QString second = Connection(WriteDatabase("Other.sqlite"));
    Form1->OpenData(second, "SELECT * FROM Sales WHERE Region = 'North'");
    EXPECT_EQ(Kernel().All()->Count, 3);
    EXPECT_EQ(Form1->FADOString, second);
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - Other.sqlite");
}

// A database opened by itself has no folder: Save As starts where the Open dialog showed files
// last or, before the user has seen it, in the user's documents; never in the program's
// working folder.
TEST_F(DatabaseSourceTest, SaveAsStartsWhereTheOpenDialogWasOrInTheDocuments)
{
    // The documents folder as the desktop's user folders name it.
    const QString documents = QDir(Folder.filePath("My Documents")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString config = Folder.filePath("config");
    ASSERT_TRUE(QDir().mkpath(config));
    WriteFile("config/user-dirs.dirs", {"XDG_DOCUMENTS_DIR=\"" + documents + "\""});
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const auto configBack = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configBefore); });
    const QString data = Folder.filePath("Data");
    ASSERT_TRUE(QDir().mkpath(data));
    const QString database = Connection(WriteDatabase("Data/Sales.sqlite"));
    ShowForm();

    // Ctrl+S on a source that is no project asks where to save it; the dialog is cancelled.
    const auto saveAsStartsIn = [] {
        QString folder;
        AnswerFileDialog(QString(), [&](QFileDialog* ADialog) { folder = ADialog->directory().absolutePath(); });
        PressInWindow(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return !folder.isEmpty(); }));
        return folder;
    };
    AnswerSalesTableSettings();
    Form1->OpenData(database, "SELECT * FROM Sales");
    ASSERT_TRUE(Ui().acSave->isEnabled());
    EXPECT_EQ(saveAsStartsIn(), documents);

    // A file opened through the Open dialog from another folder, then the database again.
    AnswerSalesSettings();
    AnswerFileDialog(WriteSales());
    PressInWindow(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Form1->FFileName == Folder.filePath("Sales.csv"); }));
    AnswerSalesTableSettings();
    Form1->OpenData(database, "SELECT * FROM Sales");
    ASSERT_EQ(Form1->FFileName, database);
    EXPECT_EQ(saveAsStartsIn(), QDir(Folder.path()).absolutePath());
}

// The rows of a database table and of a CSV file make the same model, chosen in the Options
// dialog and again from a saved project. The money column is among the used columns in both:
// with fewer than seven rows every column starts checked, and the dialog keeps the money
// column checked.
TEST_F(DatabaseSourceTest, ATableShowsAsACsvFileOfTheSameRowsDoes)
{
    const QString file = WriteFile("Sales.csv", {"Day,Region,Amount", "1/5/2024,North,100.5", "1/9/2024,South,200",
                                                 "2/2/2024,North,50", "2/20/2024,North,10"});
    const QString database = Connection(WriteDatabase("Sales.sqlite"));
    AnswerSettings("Day", "Amount", {"Day", "Region", "Amount"});
    // The roles, the used columns and every text of the Full Pivot Table.
    const auto shown = [this] {
        QStringList texts = {Kernel().ParameterTime()->Name, Kernel().ParameterMoney()->Name, "|"};
        for (const TParameter* parameter : Kernel().Parameters())
            texts << parameter->Name;
        const QAbstractItemModel& grid = *Ui().sgAnalysis->model();
        for (int column = 0; column < grid.columnCount(); ++column)
            for (int row = 0; row < grid.rowCount(); ++row)
                texts << PivotCell(row, column);
        return texts;
    };
    QList<QStringList> views;
    const std::pair<QString, QString> sources[] = {{file, QString()}, {database, "SELECT * FROM Sales"}};
    for (const auto& [source, sql] : sources) {
        SCOPED_TRACE(source.toStdString());
        Form1->OpenData(source, sql);
        ASSERT_EQ(Form1->FFileName, source);
        views << shown();
        const QString project = Folder.filePath(sql.isEmpty() ? "File.qlm" : "Query.qlm");
        AnswerFileDialog(project);
        Ui().acSaveAs->trigger();
        Form1->OpenData(project, QString());
        ASSERT_EQ(Form1->FFileName, project);
        views << shown();
    }
    EXPECT_EQ(views[0].mid(0, 6), (QStringList{"Day", "Amount", "|", "Day", "Region", "Amount"}));
    for (qsizetype i = 1; i < views.size(); ++i)
        EXPECT_EQ(views[i], views[0]) << i;
}

TEST_F(DatabaseSourceTest, AFailingQueryRaisesItsErrorAndKeepsThePreviousSource)
{
    AnswerSalesTableSettings();
    const QString connection = Connection(WriteDatabase("Sales.sqlite"));
    Form1->OpenData(connection, "SELECT * FROM Sales");
    TFinance* previous = Form1->FFin.get();
    const QString caption = Form1->windowTitle();

    const std::pair<QString, QString> failures[] = {
        {connection, "SELECT * FROM Missing"},
        {Connection(Folder.filePath("Absent.sqlite")), "SELECT * FROM Sales"},
        {"Provider=Oracle;Data Source=x", "SELECT 1"}};
    for (const auto& [source, sql] : failures) {
        EXPECT_THROW(Form1->OpenData(source, sql), DataAccessError) << source.toStdString();
        EXPECT_EQ(Form1->FFin.get(), previous);
        EXPECT_EQ(Form1->FSQL, "SELECT * FROM Sales");
        EXPECT_EQ(Form1->FADOString, connection);
        EXPECT_EQ(Form1->windowTitle(), caption);
        EXPECT_EQ(Form1->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(Form1->FFilterClickedTag, -1);
    }
}

TEST_F(DatabaseSourceTest, ANeverEndingQueryIsStoppedAndThePreviousSourceStays)
{
    AnswerSalesTableSettings();
    const QString connection = Connection(WriteDatabase("Sales.sqlite"));
    Form1->OpenData(connection, "SELECT * FROM Sales");
    StopNeverEndingQuery(connection, "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r)"
                                     " SELECT x FROM r WHERE x < 0");
}

// A project carries its own SQL: opening one never writes a file, whatever its SQL says.
TEST_F(DatabaseSourceTest, AProjectWhoseQueryWouldWriteAFileWritesNothing)
{
    const QString database = WriteDatabase("Sales.sqlite");
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString copy = Folder.filePath("Copy.sqlite");
    const QString project = WriteDatabaseProject("Copy.qlm", Connection(database), "VACUUM INTO '" + copy + "'");
    TMessageBoxes boxes;
    AnswerFileDialog(project);
    Ui().acOpen->trigger();
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(boxes.Texts[0].contains("would write to SQLite database")) << boxes.Texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(copy));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(Form1->IsFileOrDBOpened());
}

TEST_F(DatabaseSourceTest, ADatabaseProjectRunsItsQueryEvenWhenItsKernelNamesAFile)
{
    const QString connection = Connection(WriteDatabase("Sales.sqlite"));
    const QString project = WriteDatabaseProject("North.qlm", connection, "SELECT * FROM Sales WHERE Region = 'North'",
                                                 WriteSales());
    Form1->OpenData(project, QString());
    EXPECT_EQ(Kernel().All()->Count, 3);
    EXPECT_EQ(Form1->FSQL, "SELECT * FROM Sales WHERE Region = 'North'");
    EXPECT_EQ(Form1->FADOString, connection);
    EXPECT_EQ(Form1->FFileName, project);
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - North.qlm");
    EXPECT_FALSE(Ui().acSave->isEnabled());
    // Its recent entry is the project, without a query of its own.
    ASSERT_EQ(Form1->FRecentDocuments.size(), 1u);
    EXPECT_EQ(Form1->FRecentDocuments[0].Text, project);
    EXPECT_EQ(Form1->FRecentDocuments[0].SqlIndex, -1);
    // The project's switches hold after the load.
    EXPECT_FALSE(Kernel().RatesGrid().List()[0]->Rates[0]->Valid);
    // The kernel keeps no reference to the project once the open is over.
    EXPECT_EQ(Kernel().GetIniFile(), nullptr);
}

TEST_F(DatabaseSourceTest, ADatabaseProjectWithoutAConnectionStringFailsAndKeepsThePreviousData)
{
    AnswerSalesTableSettings();
    const QString connection = Connection(WriteDatabase("Sales.sqlite"));
    Form1->OpenData(connection, "SELECT * FROM Sales");
    TFinance* previous = Form1->FFin.get();
    // The project's own path stands in for the connection string, which the driver refuses.
    const QString project = WriteDatabaseProject("NoConnection.qlm", QString(), "SELECT * FROM Sales");
    try {
        Form1->OpenData(project, QString());
        ADD_FAILURE() << "no error";
    } catch (const DataAccessError& error) {
        EXPECT_TRUE(QString(error.what()).contains("connection string")) << error.what();
    }
    EXPECT_EQ(Form1->FFin.get(), previous);
    EXPECT_EQ(Form1->FSQL, "SELECT * FROM Sales");
    EXPECT_EQ(Form1->FADOString, connection);
    EXPECT_EQ(Form1->FFileName, connection);
}

TEST_F(DatabaseSourceTest, AQueryWithEqualSignsAndLineBreaksComesBackFromItsProject)
{
    AnswerSalesTableSettings();
    const QString connection = Connection(WriteDatabase("Sales.sqlite"));
    // Typed on this system the lines break with LF; a pasted query may bring CR LF.
    Form1->OpenData(connection, "SELECT *\nFROM Sales\r\nWHERE Region = 'North'");
    const QString saved = Folder.filePath("Query.qlm");
    AnswerFileDialog(saved);
    Ui().acSaveAs->trigger();
    EXPECT_TRUE(IniFile(saved).ReadString("Header", KeySQL, {}).contains("%ent%FROM Sales%ent%WHERE Region %eq% 'North'"));

    Form1->OpenData(saved, QString());
    EXPECT_EQ(Form1->FSQL, "SELECT *\r\nFROM Sales\r\nWHERE Region = 'North'");
    EXPECT_EQ(Form1->FADOString, connection);
    EXPECT_EQ(Kernel().All()->Count, 3);
}

TEST_F(DatabaseSourceTest, UpdateDataRunsTheQueryAgainUnderTheSameName)
{
    AnswerSalesTableSettings();
    const QString file = WriteDatabase("Sales.sqlite");
    Form1->OpenData(Connection(file), "SELECT * FROM Sales");
    const QString caption = Form1->windowTitle();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "more");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("INSERT INTO Sales VALUES ('2024-02-21', 'East', 5)"));
    }
    QSqlDatabase::removeDatabase("more");
    // The temporary project holds the settings: nothing is asked.
    AnswerSettings(QString(), QString(), {}, false);
    Ui().acReload->trigger();
    EXPECT_EQ(Kernel().All()->Count, 5);
    EXPECT_EQ(Form1->FFileName, Connection(file));
    EXPECT_EQ(Form1->FSQL, "SELECT * FROM Sales");
    EXPECT_EQ(Form1->windowTitle(), caption);
    EXPECT_EQ(Form1->FRecentDocuments.size(), 1u);
    EXPECT_FALSE(Ui().acSave->isEnabled());
}

TEST(ConnectionStringForDisplay, ShowsEveryPasswordAsStars)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Provider=PostgreSQL;Host=db;User ID=ann;Password=secret", "Provider=PostgreSQL;Host=db;User ID=ann;Password=***"},
        {"Driver={PostgreSQL};PWD = 'a;b''c';UID=x", "Driver={PostgreSQL};PWD =***;UID=x"},
        {"DSN=sales;pwd={p}}w;d};Port=1", "DSN=sales;pwd=***;Port=1"},
        {"Password=\"unclosed;Host=db", "Password=***"},
        {"Provider=SQLite;Data Source=/data/Sales.sqlite", "Provider=SQLite;Data Source=/data/Sales.sqlite"},
        {"Host=db;;Passwords=kept;Password=", "Host=db;;Passwords=kept;Password=***"}};
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(ConnectionStringForDisplay(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
}

class PostgresSourceTest : public PostgresSuite<PostgresSourceTest, DatabaseSourceTest> {
public:
    static QStringList Tables()
    {
        return {"CREATE TABLE sales (day DATE, region TEXT, amount NUMERIC(12,2))",
                "INSERT INTO sales VALUES ('2024-01-05', 'North', 100.50), ('2024-01-09', 'South', 200),"
                " ('2024-02-02', 'North', 50)"};
    }

protected:
    static int RowsOfSales()
    {
        SqlConnection connection(Server->ConnectionString());
        QSqlQuery query(connection.Database());
        return query.exec("SELECT count(*) FROM sales") && query.next() ? query.value(0).toInt() : -1;
    }
};

// A query never changes the database: a second statement is refused before the server is
// reached, a change by the server itself, each with its message; the table and the source
// shown stay.
TEST_F(PostgresSourceTest, AQueryThatWouldChangeTheDatabaseIsRefusedWithItsMessage)
{
    AnswerSettings("day", "amount", {"day", "region", "amount"});
    const QString connection = Server->ConnectionString();
    Form1->OpenData(connection, "SELECT * FROM sales");
    const TFinance* previous = Form1->FFin.get();
    const std::pair<const char*, const char*> refused[] = {
        {"SELECT * FROM sales; DELETE FROM sales", "the SQL text holds more than one statement"},
        {"DELETE FROM sales", "cannot execute DELETE in a read-only transaction"},
        {"DROP TABLE sales", "cannot execute DROP TABLE in a read-only transaction"}};
    for (const auto& [sql, message] : refused) {
        TMessageBoxes boxes;
        Connect(connection, sql);
        ASSERT_EQ(boxes.Texts.size(), 1) << sql;
        EXPECT_TRUE(boxes.Texts[0].contains(message)) << boxes.Texts[0].toStdString();
        EXPECT_EQ(RowsOfSales(), 3) << sql;
        EXPECT_EQ(Form1->FFin.get(), previous);
        EXPECT_EQ(Form1->FSQL, "SELECT * FROM sales");
    }
}

TEST_F(PostgresSourceTest, ANeverEndingQueryIsStoppedAndThePreviousSourceStays)
{
    AnswerSettings("day", "amount", {"day", "region", "amount"});
    Form1->OpenData(Server->ConnectionString(), "SELECT * FROM sales");
    StopNeverEndingQuery(Server->ConnectionString(), "SELECT * FROM sales, pg_sleep(3600)");
}

TEST_F(PostgresSourceTest, AQueryRoundTripsThroughAProjectAndNeverShowsItsPassword)
{
    AnswerSettings("day", "amount", {"day", "region", "amount"});
    const QString connection = Server->ConnectionString();
    const QString password = PostgresServer::Password();
    Form1->OpenData(connection, "SELECT * FROM sales ORDER BY day");
    EXPECT_EQ(Kernel().All()->Count, 3);
    EXPECT_EQ(Kernel().ParameterMoney()->Name, "amount");
    // Shown without the password, kept with it.
    EXPECT_FALSE(Form1->windowTitle().contains(password));
    EXPECT_TRUE(Form1->windowTitle().endsWith("Password=***")) << Form1->windowTitle().toStdString();
    ASSERT_FALSE(Ui().miRecentDocuments->actions().isEmpty());
    EXPECT_FALSE(Ui().miRecentDocuments->actions()[0]->text().contains(password));
    EXPECT_EQ(Form1->FADOString, connection);

    // Save As offers no password either.
    const QString project = Folder.filePath("Sales.qlm");
    QString offered;
    AnswerFileDialog(project, [&](QFileDialog* ADialog) {
        offered = ADialog->findChild<QLineEdit*>("fileNameEdit")->text();
    });
    Ui().acSaveAs->trigger();
    EXPECT_FALSE(offered.contains(password)) << offered.toStdString();
    ASSERT_TRUE(QFile::exists(project));

    // The project reconnects with what it stored: the same records again.
    AnswerSalesSettings();
    Form1->OpenData(WriteSales(), QString());
    AnswerSettings(QString(), QString(), {}, false);
    Form1->OpenData(project, QString());
    EXPECT_EQ(Form1->FFileName, project);
    EXPECT_EQ(Form1->FADOString, connection);
    EXPECT_EQ(Kernel().All()->Count, 3);
    // The date and the text column chosen, and the money column, which the dialog keeps checked.
    EXPECT_EQ(Kernel().Parameters().size(), 3u);

    // The preferences keep the connection string as typed, so that it reconnects next time.
    RestartForms();
    const auto entry = std::find_if(Form1->FRecentDocuments.begin(), Form1->FRecentDocuments.end(),
                                    [&](const TRecentDocument& A) { return A.Text == connection; });
    ASSERT_NE(entry, Form1->FRecentDocuments.end());
    EXPECT_EQ(Form1->FRecentSQLs.value(entry->SqlIndex), "SELECT * FROM sales ORDER BY day");
}

}  // namespace
