#include "ChartAxisLabels.h"

#include "Conversions.h"

#include <functional>

namespace {

// One candidate: its nominal distance between labels in days, and which bars it labels.
struct TCandidate {
    double Days;
    std::function<bool(TDateTime ADate, std::size_t AIndex)> Takes;
};

bool IsMonday(TDateTime ADate)
{
    return DayOfTheWeek(ADate) == 1;
}

// The first bar of a month: its first day (day, month and year bars) or its first Monday.
bool StartsMonth(TDateTime ADate, TBarType AStep)
{
    return AStep == btWeek ? DayOf(ADate) <= 7 : DayOf(ADate) == 1;
}

std::vector<TCandidate> Candidates(TBarType AStep)
{
    std::vector<TCandidate> candidates;
    const auto every = [](std::size_t AStride) {
        return [AStride](TDateTime, std::size_t AIndex) { return AIndex % AStride == 0; };
    };
    const auto months = [AStep](int AMonths) {
        return [AStep, AMonths](TDateTime ADate, std::size_t) {
            return StartsMonth(ADate, AStep) && (MonthOf(ADate) - 1) % AMonths == 0;
        };
    };
    const auto years = [AStep](int AYears) {
        return [AStep, AYears](TDateTime ADate, std::size_t) {
            return (AStep == btYear || (StartsMonth(ADate, AStep) && MonthOf(ADate) == 1))
                   && YearOf(ADate) % AYears == 0;
        };
    };
    switch (AStep) {
    case btDay:
        candidates = {{1, every(1)},
                      {2, every(2)},
                      {7, [](TDateTime ADate, std::size_t) { return IsMonday(ADate); }},
                      {14, [](TDateTime ADate, std::size_t) { return IsMonday(ADate) && WeekOfTheYear(ADate) % 2 == 1; }}};
        break;
    case btWeek:
        candidates = {{7, every(1)}, {14, every(2)}, {28, every(4)}};
        break;
    default:
        break;
    }
    if (AStep != btYear) {
        for (const int step : {1, 2, 3, 6})
            candidates.push_back({30.4 * step, months(step)});
    }
    for (const int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
        candidates.push_back({365.25 * step, years(step)});
    return candidates;
}

}  // namespace

std::vector<TAxisLabelSet> DateLabelSets(const std::vector<TDateTime>& ABars, TBarType AStep, double AIncrement,
                                         const QString& AFormat, const FormatSettings& AFormatSettings)
{
    std::vector<TAxisLabelSet> sets;
    for (const TCandidate& candidate : Candidates(AStep)) {
        if (candidate.Days + 0.5 < AIncrement)
            continue;
        TAxisLabelSet set;
        for (std::size_t i = 0; i < ABars.size(); ++i)
            if (candidate.Takes(ABars[i], i))
                set.push_back({ABars[i], FormatDateTime(AFormat, ABars[i], AFormatSettings)});
        if (!set.empty())
            sets.push_back(std::move(set));
    }
    // However long the data, one label at least: the first bar's.
    if (!ABars.empty())
        sets.push_back({{ABars.front(), FormatDateTime(AFormat, ABars.front(), AFormatSettings)}});
    return sets;
}

std::vector<TAxisLabelSet> IndexLabelSets(const QStringList& ALabels)
{
    std::vector<TAxisLabelSet> sets;
    std::size_t stride = 1;
    for (int factor = 0;; ++factor) {
        TAxisLabelSet set;
        for (qsizetype i = 0; i < ALabels.size(); i += qsizetype(stride))
            set.push_back({double(i), ALabels[i]});
        sets.push_back(std::move(set));
        if (stride >= std::size_t(ALabels.size()))
            break;
        // 1, 2, 5, 10, 20, 50 ...
        stride = (factor % 3 == 1) ? stride * 5 / 2 : stride * 2;
    }
    return sets;
}
