#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

// Writes a real SQLite database file with the driver itself, statement by statement.
inline void WriteSqliteFile(const QString& AFileName, std::initializer_list<const char*> AStatements)
{
    const QString connection = QStringLiteral("writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(AFileName);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const char* sql : AStatements)
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(connection);
}
