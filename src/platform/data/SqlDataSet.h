#pragma once

#include "DataSet.h"
#include "FormatSettings.h"
#include "ValueTexts.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;
class TPostgresCancel;
class TQueryStop;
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
    // What follows runs in a transaction that is rolled back when the connection closes, where
    // the driver has transactions, so that nothing a query changes is kept; on PostgreSQL a
    // read-only one, in which the server refuses any change. Throws DataAccessError.
    void BeginReadOnlyTransaction();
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
    bool FInTransaction = false;
};

// The records of one SQL query through Qt SQL, read forward only. OpenDataSet gives it the
// queries on PostgreSQL and ODBC; an SQLite file reads faster through SqliteDataSet, which
// gives the same texts. Values
// come as the user's regional settings show them (see TValueTexts): numbers with the decimal
// separator, dates in the short date format.
// The query runs in a read-only transaction (see SqlConnection::BeginReadOnlyTransaction).
class SqlDataSet : public TDataSet {
public:
    // Connects and runs the query; throws DataAccessError, or QueryStopped once AStop (when
    // given) is requested.
    SqlDataSet(const QString& AConnectionString, const QString& ASql, const FormatSettings& AFormat,
               TQueryStop* AStop = nullptr);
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
    void EndIfStopped() const;
    void Execute();
    void Fetch();

    // Declared before the query so that the query goes first.
    std::unique_ptr<SqlConnection> FConnection;
    std::unique_ptr<TPostgresCancel> FCancel;
    std::unique_ptr<QSqlQuery> FQuery;
    QString FSql;
    TValueTexts FTexts;
    TQueryStop* FStop;
    bool FIsSqlite = false;
    bool FStarted = false;
    bool FEof = true;
};
