#include "Finance.h"

#include "Cluster.h"
#include "Parameter.h"
#include "RecordOrder.h"

#include <algorithm>

void TFinance::AddFilter(TCluster* AFilter)
{
    if (!AFilter)
        return;
    // Each record counts once per filter, however often the cluster lists it, and the
    // records counted are kept: the cluster's own list may change before the filter goes
    // (Others and the period clusters are rebuilt by every recalculation).
    std::vector<TTimon*> counted;
    counted.reserve(AFilter->Timons.size());
    const std::uint32_t mark = NewRecordMark();
    for (TTimon* record : AFilter->Timons) {
        if (record->Mark == mark)
            continue;
        record->Mark = mark;
        ++record->Filter;
        counted.push_back(record);
    }
    FFilters.push_back(AFilter);
    FFilterRows.push_back(std::move(counted));
    RecalculatePeriods();
}

void TFinance::DeleteFiltersFrom(int AFilterIndex)
{
    // All, at position 0, is never removed.
    const int from = std::max(AFilterIndex, 1);
    for (int i = int(FFilters.size()) - 1; i >= from; --i) {
        for (TTimon* record : FFilterRows[std::size_t(i - 1)])
            --record->Filter;
        if (FFilters[std::size_t(i)] == FSearchCluster.get())
            SetSearchCluster(QString(), nullptr);
        FFilters.erase(FFilters.begin() + i);
        FFilterRows.erase(FFilterRows.begin() + (i - 1));
    }
    RecalculatePeriods();
}

void TFinance::ResetFilters()
{
    FFilters.resize(1);
    FFilterRows.clear();
    SetSearchCluster(QString(), nullptr);
}

TCluster* TFinance::SetSearchCluster(const QString& ASearch, TParameter* AParameter)
{
    TCluster* search = FSearchCluster.get();
    // Detach any result still in force first, so that the cluster never stands in two lists.
    if (TParameter* searched = search->Parameter) {
        searched->IsSearchFiltered = false;
        auto& list = searched->ClustersInitial;
        const auto it = std::find(list.begin(), list.end(), search);
        if (it != list.end())
            list.erase(it);
        search->Parameter = nullptr;
    }
    search->Clear();
    if (ASearch.isEmpty())
        return nullptr;

    if (AParameter)
        return SearchColumn(AParameter, ASearch);
    for (TParameter* parameter : FParameters) {
        if (TCluster* found = SearchColumn(parameter, ASearch))
            return found;
    }
    return nullptr;
}

TCluster* TFinance::SearchColumn(TParameter* AParameter, const QString& ASearch)
{
    TCluster* search = FSearchCluster.get();
    const QString text = ASearch.toLower();
    // The date column's clusters overlap (a day lies in its week, month and year, and a
    // custom period beside them): the result lists each record once, so that its count and
    // sum are those of the records it holds.
    const std::uint32_t mark = NewRecordMark();
    for (const TCluster* cluster : AParameter->ClustersInitial) {
        if (!cluster->Name.toLower().contains(text))
            continue;
        for (TTimon* record : cluster->Timons) {
            if (record->Mark == mark)
                continue;
            record->Mark = mark;
            search->Timons.push_back(record);
        }
    }
    if (search->Timons.empty())
        return nullptr;
    search->Name = ASearch;
    search->Parameter = AParameter;
    AParameter->ClustersInitial.push_back(search);
    OrderByTime(*this, search->Timons);
    search->RecalculatePeriods();
    AParameter->IsSearchFiltered = true;
    return search;
}

std::uint32_t TFinance::NewRecordMark()
{
    if (++FRecordMark == 0) {
        // After four billion stamps the counter starts again on records wiped clean.
        for (TTimon* record : FAll->Timons)
            record->Mark = 0;
        FRecordMark = 1;
    }
    return FRecordMark;
}
