#pragma once

#include "DataSet.h"
#include "FormatSettings.h"
#include "ValueTexts.h"

#include <QString>

#include <memory>

class TQueryStop;
struct ConnectionSettings;
struct sqlite3;
struct sqlite3_stmt;

// The records of one SQL query on an SQLite database file, read forward only through SQLite's
// own interface: a text comes as the file keeps it, in UTF-8, without a conversion or a text
// object of its own, so that a query reads about as fast as SQLite itself. The file is opened
// read-only on a connection of the data set's own, and a statement that would write (to the
// file or to another, as VACUUM INTO does) or returns no columns is refused before it runs.
// Values come as SqlDataSet gives them: texts as they are (an ISO 8601 date text as a date,
// see TValueTexts), numbers and dates in the user's regional settings.
class SqliteDataSet : public TDataSet {
public:
    // Opens the file and runs the query; throws DataAccessError. Once AStop (when given) is
    // requested, the statement ends with SQLite's "interrupted".
    SqliteDataSet(const ConnectionSettings& ASettings, const QString& ASql, const FormatSettings& AFormat,
                  TQueryStop* AStop = nullptr);
    ~SqliteDataSet() override;

    int FieldCount() const override;
    QString FieldName(int AIndex) const override;
    QString FieldText(int AIndex) const override;
    void First() override;
    bool Eof() const override { return FEof; }
    void Next() override;

protected:
    void AppendFieldText(int AIndex, TRecordTexts& ATexts) const override;

private:
    // Throws AWhat ("… on %1: %2") with the database and SQLite's message.
    [[noreturn]] void Fail(const QString& AWhat) const;
    void Step(const QString& AWhat);

    struct TClose {
        void operator()(sqlite3* ADatabase) const;
        void operator()(sqlite3_stmt* AStatement) const;
    };

    QString FDescription;
    // Declared before the statement, which goes first.
    std::unique_ptr<sqlite3, TClose> FDatabase;
    std::unique_ptr<sqlite3_stmt, TClose> FStatement;
    TValueTexts FTexts;
    bool FStarted = false;
    bool FEof = true;
};
