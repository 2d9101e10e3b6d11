#pragma once

#include "DataSet.h"
#include "FormatSettings.h"
#include "ValueTexts.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;
struct ConnectionSettings;

// One open database connection under a name of its own, removed again on destruction.
class SqlConnection {
public:
    // Connects as the ADO-style connection string says; throws DataAccessError.
    explicit SqlConnection(const QString& AConnectionString);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QSqlDatabase& Database() { return FDatabase; }
    // The provider and database for error texts, without the password.
    const QString& Description() const { return FDescription; }
    QString DriverName() const { return FDatabase.driverName(); }
    // A database message with the password taken out.
    QString Scrub(const QString& AText) const;

private:
    QString FName;
    QSqlDatabase FDatabase;
    QString FDescription;
    QString FPassword;
};

// The records of one SQL query through Qt SQL, read forward only. OpenDataSet gives it the
// queries on PostgreSQL and ODBC; an SQLite file reads faster through SqliteDataSet, which
// gives the same texts. Values
// come as the user's regional settings show them (see TValueTexts): numbers with the decimal
// separator, dates in the short date format.
class SqlDataSet : public TDataSet {
public:
    // Connects and runs the query; throws DataAccessError.
    SqlDataSet(const QString& AConnectionString, const QString& ASql, const FormatSettings& AFormat);
    ~SqlDataSet() override;

    int FieldCount() const override;
    QString FieldName(int AIndex) const override;
    QString FieldText(int AIndex) const override;
    void First() override;
    bool Eof() const override { return FEof; }
    void Next() override;

protected:
    void AppendFieldText(int AIndex, TRecordTexts& ATexts) const override;

private:
    void Execute();
    void Fetch();

    // Declared before the query so that the query goes first.
    std::unique_ptr<SqlConnection> FConnection;
    std::unique_ptr<QSqlQuery> FQuery;
    QString FSql;
    TValueTexts FTexts;
    bool FIsSqlite = false;
    bool FStarted = false;
    bool FEof = true;
};
