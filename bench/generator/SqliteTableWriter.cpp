/*
 * Writes rows into a database under a .part name through one prepared insert in a single
 * transaction. Finish commits the rows and renames the file into place; the destructor drops the
 * connection and deletes any .part file left behind.
 */
#include "SqliteTableWriter.h"

#include <QFile>
#include <QSqlError>

#include <stdexcept>

// Each target file gets its own named connection, so writers for different files do not collide.
TSqliteTableWriter::TSqliteTableWriter(const QString& AFileName, const QString& ATable, const QStringList& AColumns)
    : FFileName(AFileName), FTemporary(AFileName + QStringLiteral(".part")),
      FConnection(QStringLiteral("datagen-") + AFileName)
{
    // Clears a .part file left by a run that did not finish, before the database opens it.
    QFile::remove(FTemporary);
    FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
    FDatabase.setDatabaseName(FTemporary);
    if (!FDatabase.open())
        Fail(FDatabase.lastError().text());
    FInsert = std::make_unique<QSqlQuery>(FDatabase);
    FDatabase.transaction();
    if (!FInsert->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(ATable, AColumns.join(QStringLiteral(", ")))))
        Fail(FInsert->lastError().text());
    QStringList marks;
    for (qsizetype k = 0; k < AColumns.size(); ++k)
        marks << QStringLiteral("?");
    if (!FInsert->prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(ATable, marks.join(QStringLiteral(", ")))))
        Fail(FInsert->lastError().text());
}

TSqliteTableWriter::~TSqliteTableWriter()
{
    // The query is dropped before the connection is removed, since removeDatabase expects no query
    // still using it.
    FInsert.reset();
    FDatabase.close();
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnection);
    QFile::remove(FTemporary);
}

void TSqliteTableWriter::Fail(const QString& AError) const
{
    throw std::runtime_error(QStringLiteral("Cannot write \"%1\": %2").arg(FFileName, AError).toStdString());
}

void TSqliteTableWriter::Insert(const QVariantList& AValues)
{
    for (qsizetype k = 0; k < AValues.size(); ++k)
        FInsert->bindValue(int(k), AValues[k]);
    if (!FInsert->exec())
        Fail(FInsert->lastError().text());
}

void TSqliteTableWriter::Finish()
{
    FInsert.reset();
    if (!FDatabase.commit())
        Fail(FDatabase.lastError().text());
    FDatabase.close();
    // QFile::rename does not replace an existing file, so the old one goes first.
    QFile::remove(FFileName);
    if (!QFile::rename(FTemporary, FFileName))
        Fail(QStringLiteral("the finished database cannot take the file's name"));
}
