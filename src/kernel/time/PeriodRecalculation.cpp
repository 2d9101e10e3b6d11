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
            for (TCluster* cluster : parameter->ClustersInitial)
                cluster->RecalculatePeriods();
            parameter->SetMaxMin();
        }
    } else {
        // Every cluster recounts its own lists and only reads the row records, so clusters
        // need no lock between them. Spans of about equal numbers of listed records keep
        // every thread busy to the end: a column of few large clusters is split, many small
        // ones go together.
        std::size_t listed = 0;
        for (const TParameter* parameter : FParameters) {
            for (const TCluster* cluster : parameter->ClustersInitial)
                listed += cluster->Timons.size();
        }
        const std::size_t spanRecords = std::max<std::size_t>(listed / (4 * ParallelThreadCount()), 1);
        std::vector<TClusterSpan> spans;
        for (TParameter* parameter : FParameters) {
            const std::vector<TCluster*>& clusters = parameter->ClustersInitial;
            std::size_t begin = 0;
            std::size_t records = 0;
            for (std::size_t i = 0; i < clusters.size(); ++i) {
                records += clusters[i]->Timons.size();
                if (records >= spanRecords || i + 1 == clusters.size()) {
                    spans.push_back({parameter, begin, i + 1});
                    begin = i + 1;
                    records = 0;
                }
            }
        }
        ParallelFor(spans.size(), [&spans](std::size_t AIndex) {
            const TClusterSpan& span = spans[AIndex];
            for (std::size_t i = span.Begin; i < span.End; ++i)
                span.Column->ClustersInitial[i]->RecalculatePeriods();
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
