#pragma once

#include <QElapsedTimer>

#include <cstddef>
#include <functional>
#include <vector>

// The figures the benchmarks print: every figure is measured over several runs and printed
// with its median, minimum and maximum, so that two builds are compared by their medians and
// the spread shows how much the machine's load moved them.

double Seconds(const QElapsedTimer& ATimer);

struct TSpread {
    double Median = 0;
    double Min = 0;
    double Max = 0;
};
TSpread Spread(std::vector<double> AValues);

// "label   median 0.1234 s  min 0.1000  max 0.1500  (7 runs)"
void PrintSpread(const char* ALabel, const std::vector<double>& AValues, const char* AUnit, int ADecimals);
void PrintSeconds(const char* ALabel, const std::vector<double>& ASeconds);
void PrintMegabytes(const char* ALabel, const std::vector<double>& AMegabytes);

// Wall time and the CPU time of the whole process (every thread) of one piece of work: the
// system time is what fresh memory costs, page by page.
struct TRunTimes {
    double Wall = 0;
    double User = 0;
    double System = 0;
};

class TRunClock {
public:
    TRunClock();
    TRunTimes Elapsed() const;

private:
    QElapsedTimer FWall;
    double FUser = 0;
    double FSystem = 0;
};

// The runs of one figure, each with its wall, user and system time.
class TRunFigures {
public:
    void Add(const TRunTimes& ATimes);
    const std::vector<double>& Wall() const { return FWall; }
    // The wall time's line, then the system and user times' lines below it.
    void Print(const char* ALabel) const;

private:
    std::vector<double> FWall;
    std::vector<double> FUser;
    std::vector<double> FSystem;
};

// Runs AWork ARuns times, APrepare (untimed) before each; the seconds of each run.
std::vector<double> TimeRuns(int ARuns, const std::function<void()>& AWork,
                             const std::function<void()>& APrepare = {});
