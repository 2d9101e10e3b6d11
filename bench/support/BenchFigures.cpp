#include "BenchFigures.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int LabelWidth = 48;

double ProcessSeconds(const timeval& ATime)
{
    return double(ATime.tv_sec) + double(ATime.tv_usec) / 1e6;
}

}  // namespace

double Seconds(const QElapsedTimer& ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e9;
}

TSpread Spread(std::vector<double> AValues)
{
    if (AValues.empty())
        return {};
    std::sort(AValues.begin(), AValues.end());
    const std::size_t n = AValues.size();
    const double median = n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
    return {median, AValues.front(), AValues.back()};
}

void PrintSpread(const char* ALabel, const std::vector<double>& AValues, const char* AUnit, int ADecimals)
{
    const TSpread s = Spread(AValues);
    std::printf("%-*s median %9.*f %-2s  min %9.*f  max %9.*f  (%zu runs)\n", LabelWidth, ALabel, ADecimals, s.Median,
                AUnit, ADecimals, s.Min, ADecimals, s.Max, AValues.size());
}

void PrintSeconds(const char* ALabel, const std::vector<double>& ASeconds)
{
    PrintSpread(ALabel, ASeconds, "s", 4);
}

void PrintMegabytes(const char* ALabel, const std::vector<double>& AMegabytes)
{
    PrintSpread(ALabel, AMegabytes, "MB", 0);
}

TRunClock::TRunClock()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    FUser = ProcessSeconds(usage.ru_utime);
    FSystem = ProcessSeconds(usage.ru_stime);
    FWall.start();
}

TRunTimes TRunClock::Elapsed() const
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Seconds(FWall), ProcessSeconds(usage.ru_utime) - FUser, ProcessSeconds(usage.ru_stime) - FSystem};
}

void TRunFigures::Add(const TRunTimes& ATimes)
{
    FWall.push_back(ATimes.Wall);
    FUser.push_back(ATimes.User);
    FSystem.push_back(ATimes.System);
}

void TRunFigures::Print(const char* ALabel) const
{
    PrintSeconds(ALabel, FWall);
    PrintSeconds("    system time (all threads)", FSystem);
    PrintSeconds("    user time (all threads)", FUser);
}

std::vector<double> TimeRuns(int ARuns, const std::function<void()>& AWork, const std::function<void()>& APrepare)
{
    std::vector<double> seconds;
    for (int run = 0; run < ARuns; ++run) {
        if (APrepare)
            APrepare();
        QElapsedTimer timer;
        timer.start();
        AWork();
        seconds.push_back(Seconds(timer));
    }
    return seconds;
}
