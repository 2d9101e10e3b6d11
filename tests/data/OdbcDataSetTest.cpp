#include "SqlDataSet.h"
#include "TestFormats.h"

#include <QSqlDatabase>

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

}  // namespace
