#include "PostgresCancel.h"

#include "QueryStop.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

TPostgresCancel::TPostgresCancel(const QSqlDatabase& ADatabase, TQueryStop& AStop) : FStop(AStop)
{
    // Qt 6 names the handle's type by the struct behind libpq's typedef.
    const QVariant handle = ADatabase.driver()->handle();
    const QByteArrayView type = handle.isValid() ? handle.typeName() : "";
    if (type != "pg_conn*" && type != "PGconn*")
        return;
    FCancel = PQgetCancel(*static_cast<PGconn* const*>(handle.constData()));
    if (!FCancel)
        return;
    FStop.SetInterrupt([cancel = FCancel] {
        // Its own buffer for the error text, as libpq asks of a call from another thread; a
        // cancel that fails leaves the statement to end by itself.
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
    });
}

TPostgresCancel::~TPostgresCancel()
{
    if (!FCancel)
        return;
    FStop.SetInterrupt({});
    PQfreeCancel(FCancel);
}
