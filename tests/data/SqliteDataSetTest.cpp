#include "DataSetRows.h"
#include "SqlDataSet.h"
#include "SqliteFile.h"
#include "TestFormats.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A real SQLite file written with the driver itself.
class SqliteDataSet : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("Sales.sqlite"));
        WriteSqliteFile(FFile, {
            "CREATE TABLE Sales (Day DATE, Amount REAL, Region TEXT, Quantity INTEGER, Note TEXT)",
            "INSERT INTO Sales VALUES ('2024-03-15', 1234.5, 'North', 3, 'He said \"hi\"; it''s ok')",
            "INSERT INTO Sales VALUES ('2024-03-16 14:05:00', -0.25, NULL, NULL, '')",
            "INSERT INTO Sales VALUES ('2024-02-30', 7, 'South', 12, '2024-99-01')"});
    }

    QString Connection() const { return QStringLiteral("Provider=SQLite;Data Source=") + FFile; }

    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(SqliteDataSet, GivesFieldNamesAndValuesAsTheUsersTexts)
{
    SqlDataSet data(Connection(), QStringLiteral("SELECT * FROM Sales"), TestFormats::Germany());
    const auto rows = DataSetRows(data);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], QStringList({"Day", "Amount", "Region", "Quantity", "Note"}));
    EXPECT_EQ(rows[1], QStringList({"15.03.2024", "1234,5", "North", "3", "He said \"hi\"; it's ok"}));
    // Null values are empty texts; a date with a time of day keeps it.
    EXPECT_EQ(rows[2], QStringList({"16.03.2024 14:05:00", "-0,25", "", "", ""}));
    // Texts that only look like dates stay as they are.
    EXPECT_EQ(rows[3], QStringList({"2024-02-30", "7", "South", "12", "2024-99-01"}));
    EXPECT_TRUE(data.Eof());
}

TEST_F(SqliteDataSet, QueryWithoutRecordsHasFieldNamesAndIsAtItsEndAtOnce)
{
    SqlDataSet data(Connection(), QStringLiteral("SELECT Region, Amount FROM Sales WHERE 1 = 0"),
                    TestFormats::UnitedStates());
    data.First();
    EXPECT_TRUE(data.Eof());
    ASSERT_EQ(data.FieldCount(), 2);
    EXPECT_EQ(data.FieldName(1), QStringLiteral("Amount"));
}

TEST_F(SqliteDataSet, FirstReadsAgainFromTheStart)
{
    SqlDataSet data(Connection(), QStringLiteral("SELECT Quantity FROM Sales WHERE Quantity IS NOT NULL"),
                    TestFormats::UnitedStates());
    data.First();
    data.Next();
    EXPECT_EQ(data.FieldText(0), QStringLiteral("12"));
    data.First();
    EXPECT_EQ(data.FieldText(0), QStringLiteral("3"));
}

TEST_F(SqliteDataSet, ErrorsCarryTheDatabaseMessage)
{
    const auto message = [](const QString& AConnection, const QString& ASql) -> std::string {
        try {
            SqlDataSet data(AConnection, ASql, TestFormats::UnitedStates());
        } catch (const DataAccessError& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string missingTable = message(Connection(), QStringLiteral("SELECT * FROM Orders"));
    EXPECT_NE(missingTable.find("no such table: Orders"), std::string::npos) << missingTable;
    const std::string syntax = message(Connection(), QStringLiteral("SELEKT 1"));
    EXPECT_NE(syntax.find("syntax error"), std::string::npos) << syntax;
    const std::string missingFile = message(QStringLiteral("Data Source=") + FDir.filePath("None.sqlite"),
                                            QStringLiteral("SELECT 1"));
    EXPECT_NE(missingFile.find("Cannot connect to SQLite database"), std::string::npos) << missingFile;
    EXPECT_NE(missingFile.find("None.sqlite"), std::string::npos) << missingFile;
    EXPECT_FALSE(QFile::exists(FDir.filePath("None.sqlite"))) << "a mistyped path must not create a file";
    const std::string noRecords = message(Connection(), QStringLiteral("UPDATE Sales SET Quantity = 1"));
    EXPECT_NE(noRecords.find("readonly"), std::string::npos) << noRecords;
}

TEST_F(SqliteDataSet, EachConnectionHasItsOwnNameAndRemovesIt)
{
    {
        SqlDataSet first(Connection(), QStringLiteral("SELECT Region FROM Sales"), TestFormats::UnitedStates());
        SqlDataSet second(Connection(), QStringLiteral("SELECT Amount FROM Sales"), TestFormats::UnitedStates());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), 2);
        first.First();
        second.First();
        EXPECT_EQ(first.FieldText(0), QStringLiteral("North"));
        EXPECT_EQ(second.FieldText(0), QStringLiteral("1234.5"));
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    try {
        SqlDataSet failing(Connection(), QStringLiteral("SELECT * FROM Orders"), TestFormats::UnitedStates());
    } catch (const DataAccessError&) {
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

}  // namespace
