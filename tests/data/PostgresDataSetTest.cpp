#include "DataSetRows.h"
#include "OpenDataSet.h"
#include "PostgresSuite.h"
#include "QueryStop.h"
#include "SqlDataSet.h"
#include "TestFormats.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

class PostgresDataSet : public PostgresSuite<PostgresDataSet> {
public:
    static QStringList Tables()
    {
        return {"CREATE TABLE sales (day DATE, stamp TIMESTAMP, amount NUMERIC(12,2), price DOUBLE PRECISION,"
                " quantity INTEGER, paid BOOLEAN, note TEXT)",
                "INSERT INTO sales VALUES ('2024-03-15', '2024-03-15 09:30:00', 1234.50, 0.125, 3, TRUE,"
                " 'He said \"hi\"; it''s ok')",
                "INSERT INTO sales VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
                "INSERT INTO sales VALUES ('2023-12-31', '2024-01-01 00:00:00', -7, 1e20, -2, FALSE, 'Köln')",
                "CREATE TABLE w (n INTEGER)", "INSERT INTO w VALUES (1), (2), (3)"};
    }

protected:
    static std::string ErrorOf(const QString& AConnection, const QString& ASql)
    {
        try {
            SqlDataSet data(AConnection, ASql, TestFormats::UnitedStates());
        } catch (const DataAccessError& e) {
            return e.what();
        }
        return "no error";
    }

    // The rows of the table w, read on a connection of the test's own.
    static int RowsOfW()
    {
        SqlConnection connection(Server->ConnectionString());
        QSqlQuery query(connection.Database());
        return query.exec(QStringLiteral("SELECT count(*) FROM w")) && query.next() ? query.value(0).toInt() : -1;
    }
};

TEST_F(PostgresDataSet, NullsNumbersDatesAndQuotedTextComeBackAsText)
{
    SqlDataSet data(Server->ConnectionString(), QStringLiteral("SELECT * FROM sales ORDER BY day NULLS LAST"),
                    TestFormats::Germany());
    const auto rows = DataSetRows(data);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"day", "stamp", "amount", "price", "quantity", "paid", "note"}));
    EXPECT_EQ(rows[1], QStringList({"31.12.2023", "01.01.2024", "-7", "1E20", "-2", "False", "Köln"}));
    EXPECT_EQ(rows[2], QStringList({"15.03.2024", "15.03.2024 09:30:00", "1234,5", "0,125", "3", "True",
                                    "He said \"hi\"; it's ok"}));
    EXPECT_EQ(rows[3], QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(DataSetRowsInBatches(data, 2), rows);
}

TEST_F(PostgresDataSet, QueryWithoutRecordsGivesOnlyFieldNames)
{
    SqlDataSet data(Server->ConnectionString(), QStringLiteral("SELECT note, amount FROM sales WHERE false"),
                    TestFormats::UnitedStates());
    const auto rows = DataSetRows(data);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], QStringList({"note", "amount"}));
}

TEST_F(PostgresDataSet, FailuresGiveTheServersMessageWithoutThePassword)
{
    const QString password = PostgresServer::Password();
    const std::string query = ErrorOf(Server->ConnectionString(), QStringLiteral("SELECT * FROM orders"));
    EXPECT_NE(query.find("relation \"orders\" does not exist"), std::string::npos) << query;

    QString wrong = Server->ConnectionString();
    wrong.replace(password, QStringLiteral("Wr0ng-pa55"));
    const std::string login = ErrorOf(wrong, QStringLiteral("SELECT 1"));
    EXPECT_NE(login.find("password authentication failed for user \"analyst\""), std::string::npos) << login;
    EXPECT_EQ(login.find("Wr0ng-pa55"), std::string::npos) << login;

    QString noDatabase = Server->ConnectionString();
    noDatabase.replace(QStringLiteral("Database=sales"), QStringLiteral("Database=nowhere"));
    const std::string database = ErrorOf(noDatabase, QStringLiteral("SELECT 1"));
    EXPECT_NE(database.find("database \"nowhere\" does not exist"), std::string::npos) << database;

    QString closedPort = Server->ConnectionString();
    closedPort.replace(QStringLiteral("Port=%1").arg(Server->Port()), QStringLiteral("Port=1"));
    const std::string port = ErrorOf(closedPort, QStringLiteral("SELECT 1"));
    EXPECT_NE(port.find("Cannot connect to PostgreSQL database \"sales\" on 127.0.0.1:1"), std::string::npos)
        << port;
    for (const std::string& text : {query, login, database, port})
        EXPECT_EQ(text.find(password.toStdString()), std::string::npos) << text;
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// Qt's driver would run every statement of the text: a second one is refused before the
// server is reached, in the words the SQLite path uses; blanks and comments after the one
// statement are none.
TEST_F(PostgresDataSet, ATextOfTwoStatementsIsRefusedAndATrailingCommentIsNone)
{
    try {
        OpenDataSet(Server->ConnectionString(), QStringLiteral("SELECT * FROM w; DELETE FROM w"),
                    TestFormats::UnitedStates());
        ADD_FAILURE() << "no error";
    } catch (const DataAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("the SQL text holds more than one statement"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(RowsOfW(), 3);
    const auto data = OpenDataSet(Server->ConnectionString(), QStringLiteral("SELECT * FROM w; -- all"),
                                  TestFormats::UnitedStates());
    EXPECT_EQ(DataSetRows(*data).size(), 4u);
}

// The query runs in a read-only transaction: the server refuses a change with its message.
TEST_F(PostgresDataSet, TheServerRefusesAChangeWithItsOwnMessage)
{
    for (const char* sql : {"DELETE FROM w", "DROP TABLE w", "INSERT INTO w VALUES (4) RETURNING n",
                            "CREATE TABLE v AS SELECT * FROM w"}) {
        const std::string message = ErrorOf(Server->ConnectionString(), QString::fromUtf8(sql));
        EXPECT_NE(message.find("read-only transaction"), std::string::npos) << sql << ": " << message;
    }
    EXPECT_EQ(RowsOfW(), 3);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// A stop from another thread cancels the statement the server runs, asked until it ends, as
// the window asks.
TEST_F(PostgresDataSet, AStopCancelsTheStatementThatRuns)
{
    TQueryStop stop;
    auto run = std::async(std::launch::async, [&] {
        OpenDataSet(Server->ConnectionString(), QStringLiteral("SELECT pg_sleep(3600)"),
                    TestFormats::UnitedStates(), &stop);
    });
    for (int i = 0; i < 300 && run.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready; ++i)
        stop.Request();
    ASSERT_EQ(run.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the query was not stopped";
    EXPECT_THROW(run.get(), QueryStopped);
}

}  // namespace
