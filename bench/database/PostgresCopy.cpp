#include "PostgresCopy.h"

#include "PostgresServer.h"
#include "SqlDataSet.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& AText)
{
    throw std::runtime_error(AText.toStdString());
}

QString PostgresType(const QString& ASqliteType)
{
    const QString type = ASqliteType.toUpper();
    if (type == QLatin1String("DATE"))
        return QStringLiteral("date");
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("bigint");
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return QStringLiteral("double precision");
    return QStringLiteral("text");
}

QString Quoted(const QString& AName)
{
    return u'"' + QString(AName).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A value as COPY's text format writes it: \N for null, backslash escapes in texts.
void AppendCopyValue(QByteArray& ALine, const QVariant& AValue)
{
    if (AValue.isNull()) {
        ALine += "\\N";
        return;
    }
    switch (AValue.typeId()) {
    case QMetaType::Double:
        ALine += QByteArray::number(AValue.toDouble(), 'g', 17);
        return;
    case QMetaType::LongLong:
    case QMetaType::Int:
        ALine += QByteArray::number(AValue.toLongLong());
        return;
    default:
        for (const char c : AValue.toString().toUtf8()) {
            switch (c) {
            case '\\': ALine += "\\\\"; break;
            case '\t': ALine += "\\t"; break;
            case '\n': ALine += "\\n"; break;
            case '\r': ALine += "\\r"; break;
            default: ALine += c;
            }
        }
    }
}

}  // namespace

void CopyTableToPostgres(const QString& ASqliteFile, const QString& ATable, const PostgresServer& AServer)
{
    SqlConnection source(QStringLiteral("Provider=SQLite;Data Source=") + ASqliteFile);
    QSqlQuery rows(source.Database());
    QStringList columns;
    if (!rows.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(ATable))))
        Fail(rows.lastError().text());
    while (rows.next())
        columns << Quoted(rows.value(1).toString()) + u' ' + PostgresType(rows.value(2).toString());
    if (columns.isEmpty())
        Fail(QStringLiteral("no table %1 in %2").arg(ATable, ASqliteFile));
    {
        SqlConnection target(AServer.ConnectionString());
        QSqlQuery create(target.Database());
        if (!create.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(ATable, columns.join(QStringLiteral(", ")))))
            Fail(create.lastError().text());
    }

    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), PostgresServer::Password());
    psql.setProcessEnvironment(environment);
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(PostgresServer::Program(QStringLiteral("psql")),
               {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p", QString::number(AServer.Port()), "-U",
                PostgresServer::User(), "-d", PostgresServer::Database(), "-c",
                QStringLiteral("\\copy %1 FROM pstdin").arg(ATable)});
    if (!psql.waitForStarted())
        Fail(QStringLiteral("psql does not start: ") + psql.errorString());
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(Quoted(ATable))))
        Fail(rows.lastError().text());
    const int fieldCount = rows.record().count();
    QByteArray chunk;
    const auto send = [&psql, &chunk] {
        psql.write(chunk);
        chunk.clear();
        while (psql.bytesToWrite() > 0 && psql.state() == QProcess::Running)
            psql.waitForBytesWritten(-1);
    };
    while (rows.next()) {
        for (int k = 0; k < fieldCount; ++k) {
            if (k > 0)
                chunk += '\t';
            AppendCopyValue(chunk, rows.value(k));
        }
        chunk += '\n';
        if (chunk.size() >= (1 << 20))
            send();
    }
    send();
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        Fail(QStringLiteral("psql's COPY failed: ") + QString::fromLocal8Bit(psql.readAll()).trimmed());
}
