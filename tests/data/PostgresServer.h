#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throw-away PostgreSQL server for one test program: initdb into a temporary folder,
// started on 127.0.0.1 at a free port, with a database and a user with a password; stopped
// and removed again at the end. When the program runs as root the server runs as "nobody",
// since PostgreSQL refuses to run as root.
class PostgresServer {
public:
    PostgresServer() = default;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Starts the server; answers false with SkipReason() set when it cannot.
    bool Start();
    void Stop();

    bool IsRunning() const { return FRunning; }
    const QString& SkipReason() const { return FSkipReason; }
    int Port() const { return FPort; }
    static QString Database() { return QStringLiteral("sales"); }
    static QString User() { return QStringLiteral("analyst"); }
    static QString Password() { return QStringLiteral("s3cret;Pa55"); }
    // "Provider=PostgreSQL;Host=127.0.0.1;Port=…;Database=sales;User ID=analyst;Password=…"
    QString ConnectionString() const;
    // The path of one of the installed server's programs: "initdb", "pg_ctl", "psql" …
    static QString Program(const QString& AName);

private:
    bool Run(const QString& AProgram, const QStringList& AArguments, QString& AOutput);
    bool Fail(const QString& AReason);

    std::unique_ptr<QTemporaryDir> FDir;
    QString FDataDir;
    int FPort = 0;
    bool FRunning = false;
    bool FAsNobody = false;
    QString FSkipReason;
};
