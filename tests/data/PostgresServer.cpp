#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The newest server Debian's postgresql packages installed.
QString ServerBinDir()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& A, const QString& B) { return A.toInt() < B.toInt(); });
    return versions.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin")
                              : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
}

const QString BinDir = ServerBinDir();

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

PostgresServer::~PostgresServer()
{
    Stop();
}

bool PostgresServer::Fail(const QString& AReason)
{
    FSkipReason = AReason;
    Stop();
    return false;
}

bool PostgresServer::Run(const QString& AProgram, const QStringList& AArguments, QString& AOutput)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = AArguments;
    QString program = AProgram;
    if (FAsNobody) {
        arguments.prepend(program);
        arguments = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"} + arguments;
        program = QStringLiteral("setpriv");
    }
    process.setWorkingDirectory(FDir->path());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    AOutput = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresServer::Start()
{
    if (!QFileInfo::exists(Program(QStringLiteral("initdb"))))
        return Fail(QStringLiteral("no PostgreSQL server is installed (%1/initdb is missing)").arg(BinDir));
    FDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrisol-pg-XXXXXX"));
    if (!FDir->isValid())
        return Fail(QStringLiteral("no temporary folder for the server"));
    FAsNobody = ::geteuid() == 0;
    if (FAsNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(FDir->path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            return Fail(QStringLiteral("running as root and the folder cannot be handed to \"nobody\""));
    }
    const QString passwordFile = FDir->filePath(QStringLiteral("password"));
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(Password().toUtf8() + '\n') < 0)
            return Fail(QStringLiteral("cannot write the password file"));
    }
    if (FAsNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        if (::chown(passwordFile.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            return Fail(QStringLiteral("cannot hand the password file to \"nobody\""));
    }
    FDataDir = FDir->filePath(QStringLiteral("data"));
    QString output;
    if (!Run(Program(QStringLiteral("initdb")),
             {"-D", FDataDir, "-U", User(), "--pwfile=" + passwordFile, "--auth=scram-sha-256",
              "--no-locale", "-E", "UTF8", "--no-sync"},
             output))
        return Fail(QStringLiteral("initdb failed: ") + output);
    QFile::remove(passwordFile);
    FPort = FreePort();
    if (FPort == 0)
        return Fail(QStringLiteral("no free port on 127.0.0.1"));
    const QString options = QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -c unix_socket_directories=%2")
                                .arg(FPort)
                                .arg(FDir->path());
    if (!Run(Program(QStringLiteral("pg_ctl")),
             {"-D", FDataDir, "-l", FDir->filePath(QStringLiteral("server.log")), "-w", "-t", "30",
              "-o", options, "start"},
             output))
        return Fail(QStringLiteral("pg_ctl start failed: ") + output);
    FRunning = true;

    // The test database, created over the server's own connection.
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-admin"));
        admin.setHostName(QStringLiteral("127.0.0.1"));
        admin.setPort(FPort);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(User());
        admin.setPassword(Password());
        QString error;
        if (!admin.open())
            error = admin.lastError().text();
        else if (QSqlQuery query(admin); !query.exec(QStringLiteral("CREATE DATABASE ") + Database()))
            error = query.lastError().text();
        admin.close();
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
        if (!error.isEmpty())
            return Fail(QStringLiteral("cannot create the test database: ") + error);
    }
    return true;
}

void PostgresServer::Stop()
{
    if (FRunning) {
        QString output;
        Run(Program(QStringLiteral("pg_ctl")), {"-D", FDataDir, "-m", "immediate", "-w", "stop"}, output);
        FRunning = false;
    }
    FDir.reset();
}

QString PostgresServer::Program(const QString& AName)
{
    return BinDir + u'/' + AName;
}

QString PostgresServer::ConnectionString() const
{
    return QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=%2;User ID=%3;Password=\"%4\"")
        .arg(FPort)
        .arg(Database(), User(), Password());
}
