#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// The figures the benchmarks print: seconds of a run, the median of the runs and the runs
// themselves.

inline double Seconds(const QElapsedTimer& ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e9;
}

inline double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    const std::size_t n = AValues.size();
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

inline QString List(const std::vector<double>& AValues)
{
    QStringList texts;
    for (const double value : AValues)
        texts << QString::number(value, 'f', 3);
    return texts.join(QStringLiteral(" "));
}
