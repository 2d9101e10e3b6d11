#include "SqlDataSet.h"
#include "TestFormats.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No ODBC data source is set up here: the driver manager's own refusal must come through.
TEST(OdbcDataSet, AnUnknownDataSourceGivesTheDriverManagersMessageWithoutThePassword)
{
    try {
        SqlDataSet data(QStringLiteral("DSN=TavrisolNoSuchSource;UID=analyst;PWD=topsecret"),
                        QStringLiteral("SELECT 1"), TestFormats::UnitedStates());
        FAIL() << "no error";
    } catch (const DataAccessError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Cannot connect to ODBC data source \"TavrisolNoSuchSource\""), std::string::npos)
            << message;
        EXPECT_NE(message.find("Data source name not found"), std::string::npos) << message;
        EXPECT_EQ(message.find("topsecret"), std::string::npos) << message;
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// A data source of the test's own whose driver library is missing: the driver manager can only
// name that library when it found the data source, or the driver, the string names.
TEST(OdbcDataSet, TheDataSourceOrDriverNamedReachesTheDriverManager)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString driver = dir.filePath(QStringLiteral("tavrisol-missing-driver.so"));
    QFile sources(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(sources.open(QIODevice::WriteOnly));
    sources.write("[TavrisolSales]\nDriver=" + driver.toUtf8() + "\n");
    sources.close();
    QFile drivers(dir.filePath(QStringLiteral("odbcinst.ini")));
    ASSERT_TRUE(drivers.open(QIODevice::WriteOnly));
    drivers.close();
    qputenv("ODBCSYSINI", dir.path().toUtf8());
    qputenv("ODBCINI", sources.fileName().toUtf8());
    for (const QString& text : {QStringLiteral("DSN=TavrisolSales;UID=analyst;PWD=topsecret"),
                                QStringLiteral("UID=analyst;dsn=TavrisolSales;PWD=topsecret"),
                                QStringLiteral("Provider=MSDASQL;DSN=TavrisolSales;PWD=topsecret"),
                                QStringLiteral("Driver = {%1};Database=sales;PWD=topsecret").arg(driver)}) {
        try {
            SqlDataSet data(text, QStringLiteral("SELECT 1"), TestFormats::UnitedStates());
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const DataAccessError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("tavrisol-missing-driver.so"), std::string::npos) << text.toStdString() << ": " << message;
            EXPECT_EQ(message.find("topsecret"), std::string::npos) << message;
        }
    }
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

}  // namespace
