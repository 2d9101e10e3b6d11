#include "SqliteDataSet.h"

#include "ConnectionString.h"
#include "QueryStop.h"
#include "RecordTexts.h"
#include "pvConstants.h"

#include <sqlite3.h>

namespace {

// How long a query waits for a database that another program is writing.
constexpr int BusyTimeoutMilliseconds = 5000;
// The steps of SQLite's machine between two looks at a stop request: a look costs next to
// nothing beside them, and a stop takes effect at once.
constexpr int StepsBetweenStopLooks = 1000;

int StopRequested(void* AStop)
{
    return static_cast<const TQueryStop*>(AStop)->IsRequested() ? 1 : 0;
}

// SQLite's own reading of the text after the first statement: blanks, comments and empty
// statements prepare to nothing.
bool HoldsAnotherStatement(sqlite3* ADatabase, const char* ARest, const char* AEnd)
{
    while (ARest < AEnd) {
        sqlite3_stmt* statement = nullptr;
        const char* next = nullptr;
        const int prepared = sqlite3_prepare_v2(ADatabase, ARest, int(AEnd - ARest), &statement, &next);
        sqlite3_finalize(statement);
        if (prepared != SQLITE_OK || statement)
            return true;
        if (next <= ARest)
            return false;
        ARest = next;
    }
    return false;
}

// Plain ASCII, which most texts of a register are, is told apart quicker than by the full test.
bool IsValidUtf8(QByteArrayView AText)
{
    for (const char c : AText) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return AText.isValidUtf8();
    }
    return true;
}

}  // namespace

SqliteDataSet::SqliteDataSet(const ConnectionSettings& ASettings, const QString& ASql, const FormatSettings& AFormat,
                             TQueryStop* AStop)
    : FDescription(ASettings.Description), FTexts(AFormat)
{
    // Read-only, so that a mistyped path creates no empty database file. The connection
    // serves one thread, so SQLite need not lock it for every value.
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(ASettings.DatabaseName.toUtf8().constData(), &database,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    FDatabase.reset(database);
    if (opened != SQLITE_OK) {
        const QString message = database ? QString::fromUtf8(sqlite3_errmsg(database))
                                         : QString::fromUtf8(sqlite3_errstr(opened));
        throw DataAccessError(SCannotConnect.arg(FDescription, message).toStdString());
    }
    sqlite3_busy_timeout(database, BusyTimeoutMilliseconds);
    if (AStop)
        sqlite3_progress_handler(database, StepsBetweenStopLooks, StopRequested, AStop);
    const QByteArray sql = ASql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    const int prepared = sqlite3_prepare_v2(database, sql.constData(), int(sql.size()), &statement, &rest);
    FStatement.reset(statement);
    if (prepared != SQLITE_OK)
        Fail(SQueryFailed);
    if (!FStatement || HoldsAnotherStatement(database, rest, sql.constData() + sql.size()))
        throw DataAccessError(SQueryNotOneStatement.arg(FDescription).toStdString());
    // Refused before the first step, which would already have written.
    if (!sqlite3_stmt_readonly(statement))
        throw DataAccessError(SQueryWrites.arg(FDescription, QStringLiteral("SELECT")).toStdString());
    if (sqlite3_column_count(statement) == 0)
        throw DataAccessError(SQueryReturnsNoRecords.arg(FDescription, QStringLiteral("SELECT")).toStdString());
    // Run at once, as any query is, so that its errors show before its records are read.
    Step(SQueryFailed);
}

SqliteDataSet::~SqliteDataSet() = default;

void SqliteDataSet::TClose::operator()(sqlite3* ADatabase) const
{
    sqlite3_close(ADatabase);
}

void SqliteDataSet::TClose::operator()(sqlite3_stmt* AStatement) const
{
    sqlite3_finalize(AStatement);
}

void SqliteDataSet::Fail(const QString& AWhat) const
{
    throw DataAccessError(AWhat.arg(FDescription, QString::fromUtf8(sqlite3_errmsg(FDatabase.get()))).toStdString());
}

void SqliteDataSet::Step(const QString& AWhat)
{
    const int result = sqlite3_step(FStatement.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        FEof = true;
        Fail(AWhat);
    }
    FEof = result == SQLITE_DONE;
}

int SqliteDataSet::FieldCount() const
{
    return sqlite3_column_count(FStatement.get());
}

QString SqliteDataSet::FieldName(int AIndex) const
{
    return QString::fromUtf8(sqlite3_column_name(FStatement.get(), AIndex));
}

QString SqliteDataSet::FieldText(int AIndex) const
{
    return AppendedFieldText(AIndex);
}

void SqliteDataSet::AppendFieldText(int AIndex, TRecordTexts& ATexts) const
{
    // The value is read through sqlite3_value: the column functions would lock and check the
    // connection once for each of its type, its text and its length. Such a value may serve
    // one thread only, which this data set's connection does.
    sqlite3_value* const value = sqlite3_column_value(FStatement.get(), AIndex);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        ATexts.Commit(0);
        return;
    case SQLITE_INTEGER:
        FTexts.AppendInteger(sqlite3_value_int64(value), ATexts);
        return;
    case SQLITE_FLOAT:
        FTexts.AppendNumber(sqlite3_value_double(value), ATexts);
        return;
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        const QByteArrayView blob(bytes, sqlite3_value_bytes(value));
        if (IsValidUtf8(blob))
            ATexts.Append(blob);
        else
            ATexts.Append(QString::fromUtf8(blob));
        return;
    }
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const QByteArrayView text(bytes, sqlite3_value_bytes(value));
        if (IsValidUtf8(text)) {
            FTexts.AppendSqliteText(text, ATexts);
            return;
        }
        // Bytes that are not UTF-8 read as SQLite itself turns them into UTF-16.
        const auto* units = static_cast<const char16_t*>(sqlite3_value_text16(value));
        ATexts.Append(QStringView(units, sqlite3_value_bytes16(value) / 2));
    }
    }
}

void SqliteDataSet::First()
{
    if (FStarted) {
        sqlite3_reset(FStatement.get());
        Step(SQueryFailed);
    }
    FStarted = true;
}

void SqliteDataSet::Next()
{
    if (!FEof)
        Step(SReadingRecordsFailed);
}
