#pragma once

#include "FormatSettings.h"
#include "QueryStop.h"
#include "StringTable.h"

#include <QString>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

// A database query run and read into a table (as ReadDataSetTable reads it) on a thread of its
// own, so that the thread that waits for it stays free to answer the user, who may stop it.
// The connection is made, used and closed on that thread, as Qt SQL asks of its connections.
class TQueryReading {
public:
    // Starts the query at once.
    TQueryReading(const QString& AConnectionString, const QString& ASql, const FormatSettings& AFormat);
    // Stops the query if it still runs, and waits for its thread.
    ~TQueryReading();
    TQueryReading(const TQueryReading&) = delete;
    TQueryReading& operator=(const TQueryReading&) = delete;

    // Waits at most AMilliseconds; true once the query has ended (read, failed or stopped).
    bool Wait(int AMilliseconds);
    bool HasEnded() const;
    // Asks the database to stop the query; from any thread, as often as needed.
    void Stop() { FStop.Request(); }
    bool IsStopped() const { return FStop.IsRequested(); }
    // Once the query has ended: the table it read, header first; rethrows the error that ended
    // it instead (DataAccessError, std::bad_alloc …).
    TStringTable TakeTable();

private:
    void Run(const QString& AConnectionString, const QString& ASql);

    const FormatSettings FFormat;
    TQueryStop FStop;
    TStringTable FTable;
    std::exception_ptr FError;
    mutable std::mutex FMutex;
    std::condition_variable FEnded;
    bool FHasEnded = false;
    // Last, so that the thread ends before the members it uses go.
    std::jthread FThread;
};
