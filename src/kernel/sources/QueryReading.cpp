#include "QueryReading.h"

#include "DataSetTable.h"
#include "OpenDataSet.h"

#include <chrono>

namespace {

constexpr int StopAgainMilliseconds = 500;

}  // namespace

TQueryReading::TQueryReading(const QString& AConnectionString, const QString& ASql, const FormatSettings& AFormat)
    : FFormat(AFormat), FThread([this, AConnectionString, ASql] { Run(AConnectionString, ASql); })
{
}

TQueryReading::~TQueryReading()
{
    // Asked again until it ends: a stop that reaches a database just before its next call
    // starts is missed.
    while (!HasEnded()) {
        Stop();
        Wait(StopAgainMilliseconds);
    }
}

void TQueryReading::Run(const QString& AConnectionString, const QString& ASql)
{
    try {
        // The data set goes before the query is over, on the thread that made its connection.
        ReadDataSetTable(*OpenDataSet(AConnectionString, ASql, FFormat, &FStop), FFormat, FTable);
    } catch (...) {
        FTable.Clear();
        FError = std::current_exception();
    }
    const std::lock_guard lock(FMutex);
    FHasEnded = true;
    FEnded.notify_all();
}

bool TQueryReading::Wait(int AMilliseconds)
{
    std::unique_lock lock(FMutex);
    return FEnded.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FHasEnded; });
}

bool TQueryReading::HasEnded() const
{
    const std::lock_guard lock(FMutex);
    return FHasEnded;
}

TStringTable TQueryReading::TakeTable()
{
    if (FThread.joinable())
        FThread.join();
    if (FError)
        std::rethrow_exception(FError);
    return std::move(FTable);
}
