#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Runs AWork(i) for i in [0, ACount), the first on this thread, and waits for all. A piece
// whose thread cannot be started runs on this thread too.
template <typename TWork>
void RunInParallel(std::size_t ACount, const TWork& AWork)
{
    std::vector<std::thread> threads;
    threads.reserve(ACount);
    std::vector<std::size_t> here{0};
    here.reserve(ACount);
    for (std::size_t i = 1; i < ACount; ++i) {
        try {
            threads.emplace_back([&AWork, i] { AWork(i); });
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    for (std::size_t i : here)
        AWork(i);
    for (std::thread& thread : threads)
        thread.join();
}
