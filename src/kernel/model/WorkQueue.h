#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs jobs on a few threads of its own while the caller prepares the next ones: a reader that
// hands over what it has read and reads on. Submit waits while AMaxWaiting jobs wait already,
// so that a caller faster than the threads holds little. Without threads to spare (a thread
// limit of one) each job runs at once on the calling thread.
class TWorkQueue {
public:
    explicit TWorkQueue(std::size_t AMaxWaiting);
    // Drops the jobs that have not started and waits for the others.
    ~TWorkQueue();
    TWorkQueue(const TWorkQueue&) = delete;
    TWorkQueue& operator=(const TWorkQueue&) = delete;

    // Rethrows a failure of an earlier job, so that the caller stops early.
    void Submit(std::function<void()> AJob);
    // Returns when every job has run; rethrows the first failure.
    void Finish();

private:
    void Work();
    void RethrowFailure();

    const std::size_t FMaxThreads;
    const std::size_t FMaxWaiting;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::function<void()>> FJobs;
    std::size_t FRunning = 0;
    bool FStopping = false;
    std::exception_ptr FFailure;
    // Last, so that the threads end before the members they use go.
    std::vector<std::jthread> FThreads;
};
