#include "SqlDataSet.h"

#include "ConnectionString.h"
#include "PostgresCancel.h"
#include "QueryStop.h"
#include "RecordTexts.h"
#include "pvConstants.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

[[noreturn]] void Fail(const QString& AText)
{
    throw DataAccessError(AText.toStdString());
}

QString NewConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tavrisol-data-%1").arg(++counter);
}

QString DriverPackage(const QString& ADriver)
{
    if (ADriver == QLatin1String("QSQLITE"))
        return QStringLiteral("libqt6sql6-sqlite");
    if (ADriver == QLatin1String("QPSQL"))
        return QStringLiteral("libqt6sql6-psql");
    return QStringLiteral("libqt6sql6-odbc");
}

}  // namespace

SqlConnection::SqlConnection(const QString& AConnectionString)
{
    const ConnectionSettings settings = ConnectionSettings::Parse(AConnectionString);
    FDescription = settings.Description;
    FPassword = settings.Password;
    if (!QSqlDatabase::isDriverAvailable(settings.Driver)) {
        Fail(SDriverNotInstalled.arg(FDescription, settings.Driver, DriverPackage(settings.Driver)));
    }
    FName = NewConnectionName();
    FDatabase = QSqlDatabase::addDatabase(settings.Driver, FName);
    FDatabase.setDatabaseName(settings.DatabaseName);
    if (!settings.HostName.isEmpty())
        FDatabase.setHostName(settings.HostName);
    if (settings.Port > 0)
        FDatabase.setPort(settings.Port);
    if (!settings.UserName.isEmpty())
        FDatabase.setUserName(settings.UserName);
    if (settings.Driver != QLatin1String("QODBC") && !settings.Password.isEmpty())
        FDatabase.setPassword(settings.Password);
    QString options = settings.ConnectOptions;
    // Reading is all the program does; read-only also keeps a mistyped path from creating
    // an empty database file.
    if (settings.Driver == QLatin1String("QSQLITE"))
        options = QStringLiteral("QSQLITE_OPEN_READONLY");
    FDatabase.setConnectOptions(options);
    if (!FDatabase.open()) {
        const QString message = Scrub(FDatabase.lastError().text());
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        FName.clear();
        Fail(SCannotConnect.arg(FDescription, message));
    }
}

SqlConnection::~SqlConnection()
{
    if (FName.isEmpty())
        return;
    // ODBC leaves it to the driver what becomes of a transaction left open.
    if (FInTransaction)
        FDatabase.rollback();
    FDatabase.close();
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

void SqlConnection::BeginReadOnlyTransaction()
{
    if (!FDatabase.driver()->hasFeature(QSqlDriver::Transactions) || !FDatabase.transaction())
        return;
    FInTransaction = true;
    if (DriverName() != QLatin1String("QPSQL"))
        return;
    QSqlQuery readOnly(FDatabase);
    if (!readOnly.exec(QStringLiteral("SET TRANSACTION READ ONLY")))
        Fail(SQueryFailed.arg(FDescription, Scrub(readOnly.lastError().text())));
}

QString SqlConnection::Scrub(const QString& AText) const
{
    QString text = AText;
    if (!FPassword.isEmpty())
        text.replace(FPassword, QStringLiteral("***"));
    return text.trimmed();
}

SqlDataSet::SqlDataSet(const QString& AConnectionString, const QString& ASql,
                       const FormatSettings& AFormat, TQueryStop* AStop)
    : FConnection(std::make_unique<SqlConnection>(AConnectionString)), FSql(ASql), FTexts(AFormat), FStop(AStop)
{
    FIsSqlite = FConnection->DriverName() == QLatin1String("QSQLITE");
    if (FStop && FConnection->DriverName() == QLatin1String("QPSQL"))
        FCancel = std::make_unique<TPostgresCancel>(FConnection->Database(), *FStop);
    FConnection->BeginReadOnlyTransaction();
    Execute();
}

SqlDataSet::~SqlDataSet() = default;

void SqlDataSet::EndIfStopped() const
{
    if (FStop && FStop->IsRequested())
        throw QueryStopped();
}

void SqlDataSet::Execute()
{
    EndIfStopped();
    FQuery.reset();
    FQuery = std::make_unique<QSqlQuery>(FConnection->Database());
    FQuery->setForwardOnly(true);
    FQuery->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!FQuery->exec(FSql)) {
        // A stopped statement ends with the server's error, which the user need not see.
        EndIfStopped();
        Fail(SQueryFailed.arg(FConnection->Description(), FConnection->Scrub(FQuery->lastError().text())));
    }
    if (!FQuery->isSelect())
        Fail(SQueryReturnsNoRecords.arg(FConnection->Description(), QStringLiteral("SELECT")));
    FStarted = false;
    FEof = false;
}

void SqlDataSet::Fetch()
{
    EndIfStopped();
    FEof = !FQuery->next();
    if (FEof && FQuery->lastError().isValid()) {
        Fail(SReadingRecordsFailed.arg(FConnection->Description(), FConnection->Scrub(FQuery->lastError().text())));
    }
}

int SqlDataSet::FieldCount() const
{
    return FQuery->record().count();
}

QString SqlDataSet::FieldName(int AIndex) const
{
    return FQuery->record().fieldName(AIndex);
}

QString SqlDataSet::FieldText(int AIndex) const
{
    return AppendedFieldText(AIndex);
}

void SqlDataSet::AppendFieldText(int AIndex, TRecordTexts& ATexts) const
{
    if (FQuery->isNull(AIndex)) {
        ATexts.Commit(0);
        return;
    }
    const QVariant value = FQuery->value(AIndex);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (FIsSqlite)
            FTexts.AppendSqliteText(text.toUtf8(), ATexts);
        else
            ATexts.Append(text);
        return;
    }
    case QMetaType::Bool:
        FTexts.AppendBoolean(value.toBool(), ATexts);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        FTexts.AppendInteger(value.toLongLong(), ATexts);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        FTexts.AppendNumber(value.toDouble(), ATexts);
        return;
    case QMetaType::QDate:
        FTexts.AppendDate(value.toDate(), ATexts);
        return;
    case QMetaType::QDateTime:
        FTexts.AppendDateTime(value.toDateTime(), ATexts);
        return;
    case QMetaType::QTime:
        FTexts.AppendTime(value.toTime(), ATexts);
        return;
    case QMetaType::QByteArray:
        ATexts.Append(QString::fromUtf8(value.toByteArray()));
        return;
    default:
        ATexts.Append(value.toString());
    }
}

void SqlDataSet::First()
{
    if (FStarted)
        Execute();
    FStarted = true;
    Fetch();
}

void SqlDataSet::Next()
{
    if (!FEof)
        Fetch();
}
