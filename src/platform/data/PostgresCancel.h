#pragma once

class QSqlDatabase;
class TQueryStop;
struct pg_cancel;

// While it lives, a stop request cancels the statement that a PostgreSQL connection of Qt SQL
// runs: libpq's cancel request, which the server answers by ending the statement with an
// error, sent from the thread that asks to stop. Qt's driver offers no cancel of its own.
class TPostgresCancel {
public:
    TPostgresCancel(const QSqlDatabase& ADatabase, TQueryStop& AStop);
    ~TPostgresCancel();
    TPostgresCancel(const TPostgresCancel&) = delete;
    TPostgresCancel& operator=(const TPostgresCancel&) = delete;

private:
    TQueryStop& FStop;
    pg_cancel* FCancel = nullptr;
};
