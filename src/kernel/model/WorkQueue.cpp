/*
 * Submit queues jobs under FMutex and starts threads lazily, up to FMaxThreads. Each Work thread
 * pops from the front, counts itself in FRunning while a job runs, and keeps the first exception
 * in FFailure. One condition variable, FChanged, signals every change: room in the queue, a new
 * job, a finished job, a failure or stopping. Every waiter therefore rechecks its own predicate.
 */
#include "WorkQueue.h"

#include "ParallelRun.h"

#include <system_error>

TWorkQueue::TWorkQueue(std::size_t AMaxWaiting)
    // The caller's thread is busy preparing jobs.
    : FMaxThreads(ParallelThreadCount() - 1), FMaxWaiting(std::max<std::size_t>(AMaxWaiting, 1))
{
}

TWorkQueue::~TWorkQueue()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
        FJobs.clear();
    }
    FChanged.notify_all();
    // Clearing joins the jthreads after FStopping is set, so jobs already running finish first.
    FThreads.clear();
}

void TWorkQueue::Submit(std::function<void()> AJob)
{
    if (FMaxThreads == 0) {
        AJob();
        return;
    }
    std::unique_lock lock(FMutex);
    // A failure wakes a Submit blocked on a full queue, so it rethrows instead of waiting.
    FChanged.wait(lock, [this] { return FJobs.size() < FMaxWaiting || FFailure; });
    RethrowFailure();
    FJobs.push_back(std::move(AJob));
    // A thread more while every one is busy: a short run of jobs starts few.
    if (FThreads.size() < FMaxThreads && FRunning + FJobs.size() > FThreads.size()) {
        try {
            FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to spare: the ones there are take the job.
            if (FThreads.empty()) {
                // The job runs here only when no thread exists at all; otherwise it stays queued
                // for the threads already started.
                std::function<void()> job = std::move(FJobs.back());
                FJobs.pop_back();
                lock.unlock();
                job();
                return;
            }
        }
    }
    lock.unlock();
    FChanged.notify_all();
}

void TWorkQueue::Finish()
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return (FJobs.empty() && FRunning == 0) || FFailure; });
    RethrowFailure();
}

void TWorkQueue::RethrowFailure()
{
    if (FFailure)
        std::rethrow_exception(FFailure);
}

void TWorkQueue::Work()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FStopping || !FJobs.empty(); });
        // Stopping is checked before taking a job, so queued jobs are dropped.
        if (FStopping)
            return;
        std::function<void()> job = std::move(FJobs.front());
        FJobs.pop_front();
        ++FRunning;
        lock.unlock();
        FChanged.notify_all();
        try {
            job();
        } catch (...) {
            lock.lock();
            // Only the first failure is kept; later ones are swallowed.
            if (!FFailure)
                FFailure = std::current_exception();
            lock.unlock();
        }
        lock.lock();
        --FRunning;
        FChanged.notify_all();
    }
}
