#include "ConnectionString.h"
#include "DataSet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct MappingCase {
    const char* Name;
    const char* Text;
    const char* Driver;
    const char* DatabaseName;
    const char* Host;
    int Port;
    const char* User;
    const char* Password;
};

void PrintTo(const MappingCase& ACase, std::ostream* AStream)
{
    *AStream << ACase.Name;
}

template <typename TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& AInfo)
{
    return AInfo.param.Name;
}

class ConnectionStringMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(ConnectionStringMapping, MapsToDriverAndSettings)
{
    const MappingCase& c = GetParam();
    const ConnectionSettings s = ConnectionSettings::Parse(QString::fromUtf8(c.Text));
    EXPECT_EQ(s.Driver, QLatin1String(c.Driver));
    EXPECT_EQ(s.DatabaseName, QString::fromUtf8(c.DatabaseName));
    EXPECT_EQ(s.HostName, QLatin1String(c.Host));
    EXPECT_EQ(s.Port, c.Port);
    EXPECT_EQ(s.UserName, QLatin1String(c.User));
    EXPECT_EQ(s.Password, QLatin1String(c.Password));
    EXPECT_FALSE(!QString(c.Password).isEmpty() && s.Description.contains(QLatin1String(c.Password)));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectionStringMapping,
    testing::Values(
        MappingCase{"SqliteFile", "Provider=SQLite;Data Source=/data/Sales DB.sqlite", "QSQLITE", "/data/Sales DB.sqlite", "", -1, "", ""},
        MappingCase{"QuotedValueAnyCaseAndOrder", "data source = \"C:\\a;b.sqlite\" ; PROVIDER=sqlite;", "QSQLITE", "C:\\a;b.sqlite", "", -1, "", ""},
        MappingCase{"NonAsciiPath", "Data Source=ÜberSales.sqlite", "QSQLITE", "ÜberSales.sqlite", "", -1, "", ""},
        MappingCase{"PostgreSqlWithQuotedPassword", "Provider=PostgreSQL;Host=db.local;Port=5433;Database=sales;User ID=ann;Password='it''s;x'",
                    "QPSQL", "sales", "db.local", 5433, "ann", "it's;x"},
        MappingCase{"PostgreSqlAliases", "provider=postgresql;server=10.0.0.1;initial catalog=crm;uid=bob;pwd=pw", "QPSQL", "crm",
                    "10.0.0.1", -1, "bob", "pw"},
        MappingCase{"OdbcDriverPassedThrough", "Driver={PostgreSQL Unicode};Server=h;Database=d;UID=u;PWD=p", "QODBC",
                    "Driver={PostgreSQL Unicode};Server=h;Database=d;UID=u;PWD=p", "", -1, "", "p"},
        // Qt's ODBC driver puts "DSN=" before a string without "DRIVER=" or "SERVER=" itself.
        MappingCase{"OdbcDsn", "DSN=Sales", "QODBC", "Sales", "", -1, "", ""},
        MappingCase{"OdbcDsnAfterOtherKeys", "UID=u; dsn = Sales ;PWD={a;b}", "QODBC", "Sales;UID=u;PWD={a;b}", "", -1, "", "a;b"},
        MappingCase{"OdbcDriverKeyWithBlanks", "Driver = {SQLite3} ;Database=s.db", "QODBC", "Driver=SQLite3;Database=s.db", "", -1, "", ""},
        MappingCase{"OdbcDsnWithServer", "DSN=Sales;Server=h", "QODBC", "DSN=Sales;Server=h", "", -1, "", ""},
        MappingCase{"OdbcBracedValue", "Driver={SQLite3};Database=s.db;PWD={a;b}}}", "QODBC", "Driver={SQLite3};Database=s.db;PWD={a;b}}}",
                    "", -1, "", "a;b}"},
        MappingCase{"OdbcThroughMsdasql", "Provider=MSDASQL.1;DSN=Sales;PWD=\"a;b\"", "QODBC", "Sales;PWD={a;b}", "", -1, "", "a;b"}),
    CaseName<MappingCase>);

struct ErrorCase {
    const char* Name;
    const char* Text;
    const char* Expected;  // a part of the message
    const char* Hidden;    // what the message must not show
};

void PrintTo(const ErrorCase& ACase, std::ostream* AStream)
{
    *AStream << ACase.Name;
}

class ConnectionStringErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ConnectionStringErrors, RaiseClearErrors)
{
    const ErrorCase& c = GetParam();
    try {
        ConnectionSettings::Parse(QString::fromUtf8(c.Text));
        FAIL() << "no error for " << c.Text;
    } catch (const DataAccessError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Expected))) << e.what();
        if (*c.Hidden) {
            EXPECT_FALSE(message.contains(QLatin1String(c.Hidden))) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectionStringErrors,
    testing::Values(
        ErrorCase{"Empty", "", "is empty", ""},
        ErrorCase{"UnknownProvider", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Sales.mdb;Jet OLEDB:Database Password=topsecret",
                  "\"Microsoft.Jet.OLEDB.4.0\" is not available", "topsecret"},
        ErrorCase{"UnknownKey", "Provider=PostgreSQL;Host=h;Colour=blue;Password=topsecret", "unknown key \"Colour\"", "topsecret"},
        ErrorCase{"InvalidPort", "Provider=PostgreSQL;Host=h;Port=http;Password=topsecret", "invalid port", "topsecret"},
        ErrorCase{"PartWithoutValue", "Provider=PostgreSQL;Host=h;User ID=u;topsecret", "part without \"=\"", "topsecret"},
        ErrorCase{"UnclosedQuote", "Provider=PostgreSQL;Password=\"topsecret", "unclosed quote", "topsecret"},
        ErrorCase{"SqliteWithoutFile", "Provider=SQLite", "names no database file", ""}),
    CaseName<ErrorCase>);

}  // namespace
