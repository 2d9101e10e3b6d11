#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Writes one table into a new SQLite database file, in one transaction. The rows go into a
// file beside it, which takes the file's name only when Finish succeeds: a failed or
// interrupted run leaves no half-written database under that name.
class TSqliteTableWriter {
public:
    // AColumns: each column's quoted name and type ("\"Amount\" REAL"). Throws
    // std::runtime_error naming the file that cannot be written.
    TSqliteTableWriter(const QString& AFileName, const QString& ATable, const QStringList& AColumns);
    ~TSqliteTableWriter();
    TSqliteTableWriter(const TSqliteTableWriter&) = delete;
    TSqliteTableWriter& operator=(const TSqliteTableWriter&) = delete;

    // One row, a value per column (a null QVariant for NULL).
    void Insert(const QVariantList& AValues);
    // Commits, closes and puts the database in place.
    void Finish();

private:
    [[noreturn]] void Fail(const QString& AError) const;

    QString FFileName;
    QString FTemporary;
    QString FConnection;
    QSqlDatabase FDatabase;
    std::unique_ptr<QSqlQuery> FInsert;
};
