#include "Parameter.h"

#include "Cluster.h"
#include "ClusterOrder.h"
#include "Conversions.h"
#include "Finance.h"
#include "MemoryAhead.h"
#include "ParallelRun.h"
#include "pvConstants.h"

#include <algorithm>
#include <cmath>

TParameter::TParameter(TFinance* AFinance)
    : Fin(AFinance), FOthers(std::make_unique<TCluster>(AFinance))
{
    FOthers->Name = SOthers;
    FOthers->Parameter = this;
}

TParameter::~TParameter() = default;

TCluster* TParameter::NewCluster(QString AName)
{
    TCluster* cluster = FValueClusters.Make(Fin);
    cluster->Name = std::move(AName);
    cluster->Parameter = this;
    return cluster;
}

TCluster* TParameter::AdoptCluster(std::unique_ptr<TCluster> ACluster)
{
    FOwnedClusters.push_back(std::move(ACluster));
    return FOwnedClusters.back().get();
}

void TParameter::DestroyCluster(TCluster* ACluster)
{
    if (FEmptyCluster == ACluster)
        FEmptyCluster = nullptr;
    if (LastCluster == ACluster)
        LastCluster = nullptr;
    // The bound positions stay, so that the values of the other clusters still find them.
    std::replace(FClustersByBound.begin(), FClustersByBound.end(), ACluster,
                 static_cast<TCluster*>(nullptr));
    std::erase_if(FOwnedClusters, [ACluster](const auto& owned) { return owned.get() == ACluster; });
}

void TParameter::DropClusters()
{
    FRankedBefore = false;
    Clusters.clear();
    ClustersInitial.clear();
    FClustersByBound.clear();
    FOwnedClusters.clear();
    FValueClusters.Clear();
    FEmptyCluster = nullptr;
    LastCluster = nullptr;
    FValuesVertexes.clear();
}

void TParameter::ResetClusters()
{
    DropClusters();
    BestIncreaseIndex = 0;
    WorstDecreaseIndex = 0;
    FOthers->Clear();
    FValues.clear();
    FValueRecords.clear();
}

void TParameter::ClearProperties()
{
    FProperties.clear();
}

void TParameter::GroupNumericValues()
{
    // The clusters the loader made from the column's texts give way to the numeric ones.
    DropClusters();
    IsNormalized = false;

    // A column flagged numeric without a single number has no value to group: it gets no
    // cluster, as the empty cells of any numeric column join none.
    if (FValues.empty()) {
        FValueRecords = {};
        return;
    }

    std::vector<double> sorted(FValues);
    ParallelSort(sorted);
    CreateNumericClusters(sorted);

    const std::size_t assigned = std::min(FValues.size(), FValueRecords.size());
    for (std::size_t i = 0; i < assigned; ++i) {
        if (TCluster* cluster = ClusterByValue(FValues[i]))
            cluster->Timons.push_back(FValueRecords[i]);
    }
    // The records were needed for the assignment only.
    FValueRecords = {};

    std::erase_if(ClustersInitial, [](const TCluster* c) { return c->Timons.empty(); });
    for (TCluster*& cluster : FClustersByBound) {
        if (cluster->Timons.empty())
            cluster = nullptr;
    }
}

void TParameter::CreateNumericClusters(const std::vector<double>& ASorted)
{
    for (double value : ASorted) {
        if (FValuesVertexes.empty() || value != FValuesVertexes.back())
            FValuesVertexes.push_back(value);
    }
    const FormatSettings& format = Fin->Format();

    if (int(FValuesVertexes.size()) <= DefNormalizeCount) {
        for (double value : FValuesVertexes) {
            TCluster* cluster = NewCluster(FloatToStr(value, format));
            ClustersInitial.push_back(cluster);
            FClustersByBound.push_back(cluster);
        }
        return;
    }

    // Ranges: bounds at a fixed step through all sorted values, duplicates included, so a
    // frequent value may give equal bounds (whose ranges then receive no row).
    IsNormalized = true;
    FValuesVertexes.clear();
    const std::size_t n = ASorted.size();
    const std::size_t step = (n - 1) / DefNormalizeCount;
    for (std::size_t i = 0; i < n; i += step)
        FValuesVertexes.push_back(ASorted[i]);
    if (FValuesVertexes.back() != ASorted.back())
        FValuesVertexes.push_back(ASorted.back());

    for (std::size_t k = 1; k < FValuesVertexes.size(); ++k) {
        const QString name = (k == 1 ? QString() : QStringLiteral(">"))
                             + FloatToStr(FValuesVertexes[k - 1], format) + QStringLiteral(" - ")
                             + FloatToStr(FValuesVertexes[k], format);
        TCluster* cluster = NewCluster(name);
        ClustersInitial.push_back(cluster);
        FClustersByBound.push_back(cluster);
    }
}

TCluster* TParameter::ClusterByValue(double AValue) const
{
    if (FValuesVertexes.empty() || std::isnan(AValue))
        return nullptr;
    if (IsNormalized) {
        // The first upper bound not below the value; the first range also takes its lower bound.
        const auto it = std::lower_bound(FValuesVertexes.begin() + 1, FValuesVertexes.end(), AValue);
        if (it == FValuesVertexes.end())
            return nullptr;
        const auto k = std::size_t(it - FValuesVertexes.begin());
        return k - 1 < FClustersByBound.size() ? FClustersByBound[k - 1] : nullptr;
    }
    const auto it = std::lower_bound(FValuesVertexes.begin(), FValuesVertexes.end(), AValue);
    if (it == FValuesVertexes.end() || *it != AValue)
        return nullptr;
    const auto k = std::size_t(it - FValuesVertexes.begin());
    return k < FClustersByBound.size() ? FClustersByBound[k] : nullptr;
}

void TParameter::BeginRecount()
{
    FRanks.resize(ClustersInitial.size());
    FListed = 0;
}

void TParameter::RecountClusters(std::size_t ABegin, std::size_t AEnd)
{
    // A column of many small clusters has them all over memory: each is asked for early, and
    // its first record once it has come.
    std::size_t listed = 0;
    for (std::size_t i = ABegin; i < AEnd; ++i) {
        if (i + ItemsAhead < AEnd)
            __builtin_prefetch(ClustersInitial[i + ItemsAhead]);
        if (i + ItemsAhead / 2 < AEnd) {
            const TRecordList& records = ClustersInitial[i + ItemsAhead / 2]->Timons;
            if (!records.empty())
                __builtin_prefetch(records.front());
        }
        TCluster& cluster = *ClustersInitial[i];
        cluster.RecalculatePeriods();
        FRanks[i] = RankOf(cluster, i);
        listed += cluster.Timons.size();
    }
    FListed += listed;
}

void TParameter::SetMaxMin()
{
    // Each cluster is read once, for its order and its share, by the recount when there was
    // one; the rest works on the ranks.
    std::size_t listed = FListed.exchange(0);
    std::vector<TClusterRank> ranks;
    ranks.swap(FRanks);
    if (ranks.size() != ClustersInitial.size())
        ranks = RanksOf(ClustersInitial, listed);
    if (ParameterType != ptDate && !IsNormalized) {
        SortBySumAndCount(ClustersInitial, ranks, !FRankedBefore);
        FRankedBefore = true;
    }

    BestIncreaseIndex = 0;
    WorstDecreaseIndex = 0;
    FOthers->Clear();
    Clusters.clear();

    ChooseShownClusters(std::move(ranks), listed);
    FindTrendIndexes();
}

void TParameter::ChooseShownClusters(std::vector<TClusterRank> ARanks, std::size_t AListed)
{
    if (IsSearchFiltered) {
        Clusters.push_back(Fin->SearchCluster());
        return;
    }
    if (ParameterType == ptDate) {
        Clusters = ClustersInitial;
        return;
    }

    // Shares as TCluster::Share and ShareByCount give them.
    const bool byMoney = Fin->IsMoneyUsed();
    const long double totalSum = Fin->All()->Sum;
    const int totalCount = Fin->All()->Count;
    const auto share = [&](const TClusterRank& ARank) -> double {
        if (byMoney)
            return totalSum == 0 ? 0 : double((ARank.Exact ? ARank.SumHigh : ClustersInitial[ARank.Place]->Sum) / totalSum);
        return totalCount == 0 ? 0 : double(ARank.Count) / totalCount;
    };
    const bool foldNothing = ClustersInitial.size() <= std::size_t(MinClusterCount + 1);
    // 1 for a folded cluster of a single record, 2 for one of more.
    std::vector<std::uint8_t> folds(ClustersInitial.size(), 0);
    std::size_t foldedRecords = AListed;
    for (std::size_t i = 0; i < ClustersInitial.size(); ++i) {
        if (foldNothing || share(ARanks[i]) > ShareForOthers) {
            Clusters.push_back(ClustersInitial[i]);
            foldedRecords -= ClustersInitial[i]->Timons.size();
        } else {
            folds[i] = ARanks[i].Single ? 1 : 2;
        }
    }
    // The ranks go before Others takes its records.
    std::vector<TClusterRank>().swap(ARanks);
    // Sized once: Others may hold most of the rows, and growing it step by step would hold
    // twice that for a moment.
    TRecordList& folded = FOthers->Timons;
    if (folded.capacity() > 2 * foldedRecords)
        TRecordList().swap(folded);
    folded.resize(foldedRecords);
    if (foldedRecords == 0)
        return;
    // The folded clusters' records in their order, each part of the list copying its own
    // clusters' records to their place.
    const std::size_t parts = ClustersInitial.size() < ParallelWorthItems ? 1 : 4 * ParallelThreadCount();
    std::vector<std::size_t> starts(parts + 1, 0);
    const auto partBegin = [&](std::size_t APart) { return ClustersInitial.size() * APart / parts; };
    ParallelFor(parts, [&](std::size_t APart) {
        std::size_t records = 0;
        for (std::size_t i = partBegin(APart); i < partBegin(APart + 1); ++i)
            records += folds[i] == 2 ? ClustersInitial[i]->Timons.size() : folds[i];
        starts[APart + 1] = records;
    });
    for (std::size_t part = 0; part < parts; ++part)
        starts[part + 1] += starts[part];
    ParallelFor(parts, [&](std::size_t APart) {
        TTimon** place = folded.data() + starts[APart];
        const std::size_t end = partBegin(APart + 1);
        for (std::size_t i = partBegin(APart); i < end; ++i) {
            if (i + ItemsAhead < end)
                __builtin_prefetch(ClustersInitial[i + ItemsAhead]);
            if (folds[i]) {
                const TRecordList& records = ClustersInitial[i]->Timons;
                place = std::copy(records.begin(), records.end(), place);
            }
        }
    });
    // Others keeps its rows in the order of the folded clusters: ordering them by time on
    // every recalculation would cost more than the recount itself, and only the chart
    // series needs that order, which it restores for itself.
    FOthers->RecalculatePeriods();
    Clusters.push_back(FOthers.get());
}

void TParameter::FindTrendIndexes()
{
    const bool byMoney = Fin->IsMoneyUsed();
    const auto change = [byMoney](const TCluster* c) -> long double {
        const TCluster* current = c->CurrentPeriod();
        const TCluster* base = c->BasePeriod();
        if (!current || !base)
            return 0;
        if (byMoney)
            return current->Sum - base->Sum;
        return current->Count - base->Count;
    };
    if (Clusters.empty())
        return;
    long double best = change(Clusters[0]);
    long double worst = best;
    for (std::size_t i = 1; i < Clusters.size(); ++i) {
        const long double value = change(Clusters[i]);
        if (value > best) {
            best = value;
            BestIncreaseIndex = int(i);
        }
        if (value < worst) {
            worst = value;
            WorstDecreaseIndex = int(i);
        }
    }
}

TExtremeClusters TParameter::ExtremeClusters() const
{
    if (ClustersInitial.empty())
        return {};
    const TCluster* first = ClustersInitial.front();
    TExtremeClusters extremes{first, first, first, first};
    for (const TCluster* cluster : ClustersInitial) {
        if (cluster == FEmptyCluster || cluster->Count == 0)
            continue;
        if (cluster->Sum > extremes.MaxSum->Sum)
            extremes.MaxSum = cluster;
        if (cluster->Sum < extremes.MinSum->Sum)
            extremes.MinSum = cluster;
        if (cluster->Count > extremes.MaxCount->Count)
            extremes.MaxCount = cluster;
        if (cluster->Count < extremes.MinCount->Count)
            extremes.MinCount = cluster;
    }
    return extremes;
}

const std::vector<std::unique_ptr<TParamProperty>>& TParameter::GetProperties()
{
    ClearProperties();
    const auto addLine = [this](const QString& AName, const QString& AValue) {
        auto line = std::make_unique<TParamProperty>();
        line->Name = AName;
        line->Value = AValue;
        FProperties.push_back(std::move(line));
    };

    int uniqueValues = 0;
    long long totalCount = 0;
    for (const TCluster* cluster : ClustersInitial) {
        if (cluster == FEmptyCluster || cluster->Count == 0)
            continue;
        ++uniqueValues;
        totalCount += cluster->Count;
    }

    const FormatSettings& format = Fin->Format();
    if (!FValues.empty()) {
        long double sum = 0;
        for (double value : FValues)
            sum += value;
        addLine(SSum, FloatToStr(sum, format));
    }
    addLine(SUniqueValues, QString::number(uniqueValues));
    addLine(SCount, QString::number(totalCount));
    addLine(SEmptyValue, FEmptyCluster ? QString::number(FEmptyCluster->Count) : QStringLiteral("0"));

    if (Clusters.empty() || ClustersInitial.empty())
        return FProperties;

    const auto clusterLine = [](const TCluster* c, TRateType ARateType) {
        return c->Name + QStringLiteral(" (") + c->RateValueAsStrByRateType(ARateType, false)
               + QStringLiteral(")");
    };
    const bool byMoney = Fin->IsMoneyUsed();
    const TExtremeClusters extremes = ExtremeClusters();
    if (byMoney) {
        addLine(SMax + u' ' + SSum, clusterLine(extremes.MaxSum, rtSum));
        addLine(SMin + u' ' + SSum, clusterLine(extremes.MinSum, rtSum));
    }
    addLine(SMax + u' ' + SCount, clusterLine(extremes.MaxCount, rtCount));
    addLine(SMin + u' ' + SCount, clusterLine(extremes.MinCount, rtCount));

    if (Fin->IsTimeUsed()) {
        const TRateType trend = byMoney ? rtTrendSumComb : rtTrendCountComb;
        const auto trendLine = [&](const QString& AName, int AIndex) {
            if (AIndex < 0 || std::size_t(AIndex) >= Clusters.size())
                return;
            const TCluster* cluster = Clusters[std::size_t(AIndex)];
            const QChar sign = cluster->strSign();
            if (sign == u'+' || sign == u'-')
                addLine(AName, cluster->Name + QStringLiteral(", ")
                                   + cluster->RateValueAsStrByRateType(trend, false));
        };
        trendLine(SBestTrend, BestIncreaseIndex);
        trendLine(SWorstTrend, WorstDecreaseIndex);
    }
    return FProperties;
}
