#include "Finance.h"

#include "Cluster.h"
#include "DayRange.h"
#include "Parameter.h"
#include "ParallelRun.h"

#include <algorithm>

namespace {

// Below this many records a recalculation is over before threads would have started.
constexpr std::size_t ParallelRecordCount = 50000;

// The clusters of one column that one thread recounts.
struct TClusterSpan {
    TParameter* Column;
    std::size_t Begin;
    std::size_t End;
};

}  // namespace

void TFinance::RecalculatePeriods()
{
    if (IsTimeUsed())
        RecalculateRecordPeriods();

    if (FAll->Timons.size() < ParallelRecordCount) {
        for (TParameter* parameter : FParameters) {
            parameter->BeginRecount();
            parameter->RecountClusters(0, parameter->ClustersInitial.size());
            parameter->SetMaxMin();
        }
    } else {
        // Every cluster recounts its own lists and only reads the row records, so clusters
        // need no lock between them. Each column is cut into a few spans of about equal
        // numbers of clusters (a column of few large clusters into single clusters); the
        // threads take the spans of every column as they come, so all stay busy to the end.
        std::vector<TClusterSpan> spans;
        const std::size_t spansPerColumn = 4 * ParallelThreadCount();
        for (TParameter* parameter : FParameters) {
            parameter->BeginRecount();
            const std::size_t count = parameter->ClustersInitial.size();
            const std::size_t spanClusters = std::max<std::size_t>((count + spansPerColumn - 1) / spansPerColumn, 1);
            for (std::size_t begin = 0; begin < count; begin += spanClusters)
                spans.push_back({parameter, begin, std::min(begin + spanClusters, count)});
        }
        ParallelFor(spans.size(), [&spans](std::size_t AIndex) {
            const TClusterSpan& span = spans[AIndex];
            span.Column->RecountClusters(span.Begin, span.End);
        });
        // The shares by which a column folds divide by All, recounted above.
        ParallelFor(FParameters.size(),
                    [this](std::size_t AIndex) { FParameters[AIndex]->SetMaxMin(); });
    }
    RebuildInitialDataFiltered();
}

void TFinance::RecalculateRecordPeriods()
{
    const TDayRange currentDays(FCurPeriodFrom, FCurPeriodTo);
    const TDayRange baseDays(FBasePeriodFrom, FBasePeriodTo);
    const TDateTime baseFrom = FBasePeriodFrom;
    const TRecordList& records = FAll->Timons;
    ParallelForRanges(records.size(), [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t i = AFrom; i < ATo; ++i) {
            TTimon* record = records[i];
            const TDateTime time = record->Time;
            // The first test is exact: a row earlier in the day than the base period's start
            // belongs to neither period.
            if (time < baseFrom)
                record->Period = ptDefault;
            else if (currentDays.Contains(time))
                record->Period = ptCurrent;
            else if (baseDays.Contains(time))
                record->Period = ptBase;
            else
                record->Period = ptDefault;
        }
    });
}

void TFinance::RebuildInitialDataFiltered()
{
    const int filterCount = int(FFilters.size());
    // A continued record is listed once per row that added it; each entry shows its own row.
    const bool hasEntryRows = FTimonRows.size() == FTimons.size();
    // Counted range by range at once, then each range writes its rows at its place.
    const std::size_t entries = FTimons.size();
    const std::size_t ranges = std::clamp<std::size_t>(entries / 16384, 1, 4 * ParallelThreadCount());
    std::vector<std::size_t> starts(ranges + 1, 0);
    const auto rangeBegin = [&](std::size_t ARange) { return entries * ARange / ranges; };
    ParallelFor(ranges, [&](std::size_t ARange) {
        std::size_t passing = 0;
        for (std::size_t i = rangeBegin(ARange); i < rangeBegin(ARange + 1); ++i)
            passing += FTimons[i]->Filter == filterCount;
        starts[ARange + 1] = passing;
    });
    for (std::size_t range = 0; range < ranges; ++range)
        starts[range + 1] += starts[range];
    FInitialDataFiltered.resize(starts[ranges]);
    ParallelFor(ranges, [&](std::size_t ARange) {
        std::size_t next = starts[ARange];
        for (std::size_t i = rangeBegin(ARange); i < rangeBegin(ARange + 1); ++i) {
            const TTimon* record = FTimons[i];
            if (record->Filter == filterCount)
                FInitialDataFiltered[next++] = hasEntryRows ? FTimonRows[i] : record->Row;
        }
    });
}
