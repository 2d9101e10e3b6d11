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
        // need no lock between them. The time clusters each span much of the data and go
        // one by one; the clusters of any other column split its rows and go together.
        std::vector<TClusterSpan> spans;
        for (TParameter* parameter : FParameters) {
            const std::size_t count = parameter->ClustersInitial.size();
            if (parameter == FParameterTime) {
                for (std::size_t i = 0; i < count; ++i)
                    spans.push_back({parameter, i, i + 1});
            } else {
                spans.push_back({parameter, 0, count});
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
    for (TTimon* record : FAll->Timons) {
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
}

void TFinance::RebuildInitialDataFiltered()
{
    FInitialDataFiltered.clear();
    FInitialDataFiltered.reserve(FTimons.size());
    const int filterCount = int(FFilters.size());
    // A continued record is listed once per row that added it; each entry shows its own row.
    const bool hasEntryRows = FTimonRows.size() == FTimons.size();
    for (std::size_t i = 0; i < FTimons.size(); ++i) {
        const TTimon* record = FTimons[i];
        if (record->Filter == filterCount)
            FInitialDataFiltered.push_back(hasEntryRows ? FTimonRows[i] : record->Row);
    }
}
