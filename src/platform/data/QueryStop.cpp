#include "QueryStop.h"

void TQueryStop::Request()
{
    FRequested.store(true, std::memory_order_relaxed);
    const std::lock_guard lock(FMutex);
    if (FInterrupt)
        FInterrupt();
}

void TQueryStop::SetInterrupt(std::function<void()> AInterrupt)
{
    const std::lock_guard lock(FMutex);
    FInterrupt = std::move(AInterrupt);
}
