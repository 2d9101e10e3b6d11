#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

// The processors this process may run on: those of its affinity mask (a process started
// under taskset or in a container limited to some cores), not all of the machine's.
inline std::size_t AvailableProcessorCount()
{
    return std::size_t(std::max(1, QThread::idealThreadCount()));
}

// The most threads the kernel's parallel work runs on at once: the processors it may use, at
// most 8, unless set lower. One runs all of it on the calling thread; tests use that to check
// that the threads change no result.
inline std::atomic<unsigned>& ParallelThreadLimitSetting()
{
    static std::atomic<unsigned> limit = 8;
    return limit;
}
inline void SetParallelThreadLimit(unsigned ALimit)
{
    ParallelThreadLimitSetting() = std::max(1u, ALimit);
}
inline std::size_t ParallelThreadCount()
{
    return std::min<std::size_t>(AvailableProcessorCount(), std::max(1u, ParallelThreadLimitSetting().load()));
}

// Runs AWork(i) for every i below ACount on a few threads and returns when all are done.
template <typename TWork>
void ParallelFor(std::size_t ACount, const TWork& AWork)
{
    const std::size_t workers = std::min(ACount, ParallelThreadCount());
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::atomic_flag failed;
    const auto work = [&]() {
        for (std::size_t i = next++; i < ACount; i = next++) {
            try {
                AWork(i);
            } catch (...) {
                if (!failed.test_and_set())
                    failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (std::size_t k = 1; k < workers; ++k) {
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                // No thread to spare: the calling thread takes the rest of the work.
                break;
            }
        }
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Runs AWork(from, to) over [0, ACount) cut into ranges, on a few threads.
template <typename TWork>
void ParallelForRanges(std::size_t ACount, const TWork& AWork)
{
    // Several ranges a thread, so that a slow one holds up little.
    const std::size_t ranges = std::min(ACount, 4 * ParallelThreadCount());
    ParallelFor(ranges, [&](std::size_t i) { AWork(ACount * i / ranges, ACount * (i + 1) / ranges); });
}

// From this many items of light work on, a few threads are worth starting.
constexpr std::size_t ParallelWorthItems = 50000;

// Runs AWork(from, to) over [0, ACount) cut into ranges on a few threads when ACount is large
// enough to be worth them, else at once on the calling thread.
template <typename TWork>
void ParallelForParts(std::size_t ACount, const TWork& AWork)
{
    if (ACount < ParallelWorthItems)
        AWork(std::size_t(0), ACount);
    else
        ParallelForRanges(ACount, AWork);
}

// Sorts AItems by ALess on a few threads: parts sorted at once, then merged pairwise. The
// result is std::sort's wherever items that compare equal are alike.
template <typename TItems, typename TLess = std::less<>>
void ParallelSort(TItems& AItems, const TLess& ALess = {})
{
    // Below this many items the threads would cost more than they save.
    if (AItems.size() < 100000) {
        std::sort(AItems.begin(), AItems.end(), ALess);
        return;
    }
    const std::size_t parts = ParallelThreadCount();
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i <= parts; ++i)
        bounds.push_back(AItems.size() * i / parts);
    ParallelFor(parts, [&](std::size_t i) {
        std::sort(AItems.begin() + bounds[i], AItems.begin() + bounds[i + 1], ALess);
    });
    for (std::size_t width = 1; width < parts; width *= 2) {
        ParallelFor((parts + 2 * width - 1) / (2 * width), [&](std::size_t k) {
            const std::size_t first = 2 * width * k;
            const std::size_t middle = std::min(first + width, parts);
            const std::size_t last = std::min(first + 2 * width, parts);
            std::inplace_merge(AItems.begin() + bounds[first], AItems.begin() + bounds[middle],
                               AItems.begin() + bounds[last], ALess);
        });
    }
}
