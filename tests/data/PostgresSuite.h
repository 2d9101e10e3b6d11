#pragma once

#include "PostgresServer.h"
#include "SqlDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A fixture over TBase whose tests share one PostgreSQL server: started before the suite's
// first test with the tables that TSuite::Tables() makes, stopped after its last. Each test
// skips itself when no server could start.
template <typename TSuite, typename TBase = testing::Test>
class PostgresSuite : public TBase {
protected:
    static void SetUpTestSuite()
    {
        Server = std::make_unique<PostgresServer>();
        if (!Server->Start())
            return;
        SqlConnection connection(Server->ConnectionString());
        QSqlQuery query(connection.Database());
        for (const QString& sql : TSuite::Tables())
            if (!query.exec(sql))
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override
    {
        if (!Server->IsRunning())
            GTEST_SKIP() << "PostgreSQL server not available: " << Server->SkipReason().toStdString();
        TBase::SetUp();
    }

    static inline std::unique_ptr<PostgresServer> Server;
};
