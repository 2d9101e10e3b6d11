#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

// A request to stop a running query, made on one thread (the user's) and honoured on the one
// that runs the query: a data set asks IsRequested between its calls to the database, and
// may set how a call that runs is interrupted.
class TQueryStop {
public:
    // Any thread. Each request interrupts the call that runs at that moment: a database that
    // got the request just before a call started should be asked again.
    void Request();
    bool IsRequested() const { return FRequested.load(std::memory_order_relaxed); }

    // What Request calls to interrupt the running call (on the requesting thread); an empty
    // function takes it away, waiting for a call of the previous one to end.
    void SetInterrupt(std::function<void()> AInterrupt);

private:
    std::atomic<bool> FRequested{false};
    std::mutex FMutex;
    std::function<void()> FInterrupt;
};

// Thrown by a data set that ends its query because a stop was requested.
class QueryStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The query was stopped."; }
};
