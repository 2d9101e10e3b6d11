/*
 * Checks reading SQLite files through OpenDataSet. Before each test the fixture writes a small
 * Sales table into a temporary directory. The tests open queries on that file through a connection
 * text and compare the rows DataSetRows collects, field names first, with the texts expected in a
 * given format. One test reads a second file both through SqlDataSet and through OpenDataSet and
 * needs the same rows from each. The others cover an empty result, going back with First, the
 * messages of DataAccessError, refused statements, a stop request and two queries open at once on
 * one file.
 */
#include "DataSetRows.h"
#include "OpenDataSet.h"
#include "QueryStop.h"
#include "SqlDataSet.h"
#include "SqliteFile.h"
#include "TestFormats.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A real SQLite file written with the driver itself.
class SqliteDataSet : public testing::Test {
protected:
    void SetUp() override
    {
        // Every path below lies in this directory, so a directory that could not be made ends the
        // test before any file is written.
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("Sales.sqlite"));
        // Each record tests a different case. The first has a quoted text holding a semicolon and
        // a doubled apostrophe. The second has a date with a time of day, two nulls and an empty
        // text. The third has texts shaped like dates that are not valid dates.
        WriteSqliteFile(FFile, {
            "CREATE TABLE Sales (Day DATE, Amount REAL, Region TEXT, Quantity INTEGER, Note TEXT)",
            "INSERT INTO Sales VALUES ('2024-03-15', 1234.5, 'North', 3, 'He said \"hi\"; it''s ok')",
            "INSERT INTO Sales VALUES ('2024-03-16 14:05:00', -0.25, NULL, NULL, '')",
            "INSERT INTO Sales VALUES ('2024-02-30', 7, 'South', 12, '2024-99-01')"});
    }

    // Names the SQLite provider and the file written in SetUp; the missing-file case further down
    // builds its own text without the provider part.
    QString Connection() const { return QStringLiteral("Provider=SQLite;Data Source=") + FFile; }
    std::unique_ptr<TDataSet> Query(const QString& ASql, const FormatSettings& AFormat) const
    {
        return OpenDataSet(Connection(), ASql, AFormat);
    }

    // QTemporaryDir removes itself and its files when the fixture is destroyed, so each test reads
    // a freshly written file.
    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(SqliteDataSet, GivesFieldNamesAndValuesAsTheUsersTexts)
{
    // The German settings write dates as day.month.year and use a decimal comma, which is why
    // 1234.5 must come back as "1234,5".
    const auto data = Query(QStringLiteral("SELECT * FROM Sales"), TestFormats::Germany());
    const auto rows = DataSetRows(*data);
    // Four rows: the field names, then the three records.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"Day", "Amount", "Region", "Quantity", "Note"}));
    EXPECT_EQ(rows[1], QStringList({"15.03.2024", "1234,5", "North", "3", "He said \"hi\"; it's ok"}));
    // Null values are empty texts; a date with a time of day keeps it.
    EXPECT_EQ(rows[2], QStringList({"16.03.2024 14:05:00", "-0,25", "", "", ""}));
    // Texts that only look like dates stay as they are.
    EXPECT_EQ(rows[3], QStringList({"2024-02-30", "7", "South", "12", "2024-99-01"}));
    // Once DataSetRows has read every row, the data set stands at its end.
    EXPECT_TRUE(data->Eof());
    // Reading the same data set again in batches of two must give the same rows, and the last
    // batch is shorter than the others.
    EXPECT_EQ(DataSetRowsInBatches(*data, 2), rows);
}

// SQLite's own interface gives every kind of value the texts that Qt SQL's driver gives.
TEST_F(SqliteDataSet, ReadsEveryValueAsQtSqlReadsIt)
{
    // A second file in the same directory holds one untyped column. Its 29 values cover nulls,
    // empty and non-ASCII texts, integers up to the 64-bit limit, decimals, near-dates, blobs and
    // texts cast from bytes.
    const QString file = FDir.filePath(QStringLiteral("Values.sqlite"));
    WriteSqliteFile(file, {
        "CREATE TABLE Mixed (V)",
        "INSERT INTO Mixed VALUES (NULL), (''), ('North'), ('Zürich'), ('Москва'), ('🙂 emoji'), (0), (-42),"
        " (9223372036854775807), (0.1), (-1234.5), (1e20), (2.675), (1e-7), (123456789.123456789),"
        " ('2024-03-15'), ('2024-02-29'), ('2023-02-29'), ('2024-03-16 14:05:00'), ('2024-03-16T14:05:00.250'),"
        " ('2024-03-16 25:00'), ('2024-03-15x'), (' 2024-03-15'), (X'4E6F7274C3A9'), (X'C328A0'),"
        " (CAST(X'C328A04F6B' AS TEXT)), (CAST(X'F0908080' AS TEXT)), ('line\nbreak'), (CAST(X'410042' AS TEXT))"});
    const QString connection = QStringLiteral("Provider=SQLite;Data Source=") + file;
    const QString sql = QStringLiteral("SELECT V, V AS Again FROM Mixed");
    // Both formats are run because dates and decimals are written differently in each.
    for (const FormatSettings& format : {TestFormats::Germany(), TestFormats::UnitedStates()}) {
        // SqlDataSet reads through Qt SQL's driver and so gives the expected texts; OpenDataSet on
        // the same connection and query is the reader being compared with it.
        SqlDataSet qtSql(connection, sql, format);
        const auto expected = DataSetRows(qtSql);
        // 29 records plus the row of field names; checking the count first keeps the comparison
        // below from passing on a shorter read.
        ASSERT_EQ(expected.size(), 30u);
        const auto data = OpenDataSet(connection, sql, format);
        EXPECT_EQ(DataSetRows(*data), expected);
        // Seven does not divide the row count, so a shorter last batch is checked as well.
        EXPECT_EQ(DataSetRowsInBatches(*data, 7), expected);
    }
}

TEST_F(SqliteDataSet, QueryWithoutRecordsHasFieldNamesAndIsAtItsEndAtOnce)
{
    // WHERE 1 = 0 yields no records, but the columns are still known from the statement.
    const auto data = Query(QStringLiteral("SELECT Region, Amount FROM Sales WHERE 1 = 0"), TestFormats::UnitedStates());
    // Calling First on an empty result must not fail and must leave Eof set.
    data->First();
    EXPECT_TRUE(data->Eof());
    ASSERT_EQ(data->FieldCount(), 2);
    // Field indexes start at zero, so index 1 is the second selected column.
    EXPECT_EQ(data->FieldName(1), QStringLiteral("Amount"));
}

TEST_F(SqliteDataSet, FirstReadsAgainFromTheStart)
{
    // The null quantity is filtered out, which leaves 3 and 12; Next after First therefore lands
    // on 12.
    const auto data = Query(QStringLiteral("SELECT Quantity FROM Sales WHERE Quantity IS NOT NULL"),
                            TestFormats::UnitedStates());
    data->First();
    data->Next();
    EXPECT_EQ(data->FieldText(0), QStringLiteral("12"));
    // A second First returns to the first record instead of staying where Next left off.
    data->First();
    EXPECT_EQ(data->FieldText(0), QStringLiteral("3"));
}

TEST_F(SqliteDataSet, ErrorsCarryTheDatabaseMessage)
{
    // Returns the text of the DataAccessError that OpenDataSet throws, or "no error" when it
    // returns. Every expectation below can then print the actual message when it fails.
    const auto message = [](const QString& AConnection, const QString& ASql) -> std::string {
        try {
            OpenDataSet(AConnection, ASql, TestFormats::UnitedStates());
        } catch (const DataAccessError& e) {
            return e.what();
        }
        return "no error";
    };
    // The missing table and the misspelled keyword check that SQLite's own error text reaches the
    // message.
    const std::string missingTable = message(Connection(), QStringLiteral("SELECT * FROM Orders"));
    EXPECT_NE(missingTable.find("no such table: Orders"), std::string::npos) << missingTable;
    const std::string syntax = message(Connection(), QStringLiteral("SELEKT 1"));
    EXPECT_NE(syntax.find("syntax error"), std::string::npos) << syntax;
    // This connection text has no provider part and names a file that does not exist in the
    // temporary directory.
    const std::string missingFile = message(QStringLiteral("Data Source=") + FDir.filePath("None.sqlite"),
                                            QStringLiteral("SELECT 1"));
    EXPECT_NE(missingFile.find("Cannot connect to SQLite database"), std::string::npos) << missingFile;
    EXPECT_NE(missingFile.find("None.sqlite"), std::string::npos) << missingFile;
    EXPECT_FALSE(QFile::exists(FDir.filePath("None.sqlite"))) << "a mistyped path must not create a file";
    // Two statements separated by a semicolon are refused as a whole.
    const std::string twoQueries = message(Connection(), QStringLiteral("SELECT 1; SELECT 2"));
    EXPECT_NE(twoQueries.find("more than one statement"), std::string::npos) << twoQueries;
}

// A statement that would write, to the database or to another file, or that returns no
// columns is refused before its first step: the file stays as it was and no file is made.
TEST_F(SqliteDataSet, AStatementThatWritesOrReturnsNoColumnsIsRefusedBeforeItRuns)
{
    // The file's bytes are read before any refused statement, so they can be compared afterwards.
    QFile file(FFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString copy = FDir.filePath(QStringLiteral("Copy.sqlite"));
    // Each pair holds a statement and a part of the message it must raise. VACUUM INTO and ATTACH
    // name a copy in this directory; if no copy exists afterwards, neither of them ran.
    const std::pair<QString, const char*> refused[] = {
        {QStringLiteral("VACUUM INTO '%1'").arg(copy), "would write to SQLite database"},
        {QStringLiteral("UPDATE Sales SET Quantity = 1"), "would write to"},
        {QStringLiteral("INSERT INTO Sales (Region) VALUES ('East') RETURNING *"), "would write to"},
        {QStringLiteral("PRAGMA user_version = 7"), "would write to"},
        {QStringLiteral("ATTACH '%1' AS other").arg(copy), "returns no records"},
        {QStringLiteral("SELECT 1; -- all\n; ;\n/* done */ DROP TABLE Sales"), "more than one statement"},
    };
    for (const auto& [sql, reason] : refused) {
        try {
            OpenDataSet(Connection(), sql, TestFormats::UnitedStates());
            // Reached only when OpenDataSet returned, which counts as a failure for that
            // statement.
            ADD_FAILURE() << "no error for " << sql.toStdString();
        } catch (const DataAccessError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << sql.toStdString() << ": " << e.what();
        }
    }
    EXPECT_FALSE(QFile::exists(copy));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The directory must hold the Sales file and nothing else, so no refused statement left any
    // other file behind.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Sales.sqlite")});

    // Blanks and comments after the one statement are none.
    const auto data = Query(QStringLiteral("SELECT Region FROM Sales; -- all\n /* of them */ ;"), TestFormats::UnitedStates());
    // Four rows, field names included: the trailing semicolon and comments were not taken for a
    // second statement.
    EXPECT_EQ(DataSetRows(*data).size(), 4u);
}

// A stop ends the step that runs, here one that never yields a record.
TEST_F(SqliteDataSet, AStopEndsAQueryThatNeverEnds)
{
    TQueryStop stop;
    // The stop is requested before the query is opened.
    stop.Request();
    // The recursive query counts up without end and its filter never matches, so the first step
    // yields nothing; only the stop ends it, and it surfaces as DataAccessError.
    EXPECT_THROW(OpenDataSet(Connection(),
                             QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r)"
                                            " SELECT x FROM r WHERE x < 0"),
                             TestFormats::UnitedStates(), &stop),
                 DataAccessError);
}

TEST_F(SqliteDataSet, TwoQueriesOnOneFileReadEachItsOwnRecords)
{
    const auto first = Query(QStringLiteral("SELECT Region FROM Sales"), TestFormats::UnitedStates());
    // Both queries stay open on the same file at once.
    const auto second = Query(QStringLiteral("SELECT Amount FROM Sales"), TestFormats::UnitedStates());
    first->First();
    second->First();
    second->Next();
    EXPECT_EQ(first->FieldText(0), QStringLiteral("North"));
    // Moving the second query did not move the first. The second record's amount shows a decimal
    // point because the settings are for the United States.
    EXPECT_EQ(second->FieldText(0), QStringLiteral("-0.25"));
}

}  // namespace
