#include "Parameter.h"

#include "Cluster.h"
#include "Conversions.h"
#include "Finance.h"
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

TCluster* TParameter::NewCluster(const QString& AName)
{
    auto cluster = std::make_unique<TCluster>(Fin);
    cluster->Name = AName;
    cluster->Parameter = this;
    return AdoptCluster(std::move(cluster));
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
    FClusterStringsInitial.Clear();
    Clusters.clear();
    ClustersInitial.clear();
    FClustersByBound.clear();
    FOwnedClusters.clear();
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
    std::erase_if(FOwnedClusters, [](const auto& c) { return c->Timons.empty(); });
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

void TParameter::SetMaxMin()
{
    if (ParameterType != ptDate && !IsNormalized)
        SortBySumAndCount();

    BestIncreaseIndex = 0;
    WorstDecreaseIndex = 0;
    FOthers->Clear();
    Clusters.clear();

    ChooseShownClusters();
    FindTrendIndexes();
}

void TParameter::SortBySumAndCount()
{
    std::sort(ClustersInitial.begin(), ClustersInitial.end(),
              [](const TCluster* a, const TCluster* b) {
                  const double difference = double(a->Sum - b->Sum);
                  if (difference != 0)
                      return difference > 0;
                  return a->Count > b->Count;
              });
}

void TParameter::ChooseShownClusters()
{
    if (IsSearchFiltered) {
        Clusters.push_back(Fin->SearchCluster());
        return;
    }
    if (ParameterType == ptDate) {
        Clusters = ClustersInitial;
        return;
    }

    const bool byMoney = Fin->IsMoneyUsed();
    const bool foldNothing = ClustersInitial.size() <= std::size_t(MinClusterCount + 1);
    std::vector<TCluster*> folding;
    std::size_t foldedRecords = 0;
    for (TCluster* cluster : ClustersInitial) {
        const double share = byMoney ? cluster->Share() : cluster->ShareByCount();
        if (foldNothing || share > ShareForOthers) {
            Clusters.push_back(cluster);
        } else {
            folding.push_back(cluster);
            foldedRecords += cluster->Timons.size();
        }
    }
    // Sized once: Others may hold most of the rows, and growing it step by step would hold
    // twice that for a moment.
    std::vector<TTimon*>& folded = FOthers->Timons;
    if (folded.capacity() > 2 * foldedRecords)
        std::vector<TTimon*>().swap(folded);
    folded.reserve(foldedRecords);
    for (const TCluster* cluster : folding)
        folded.insert(folded.end(), cluster->Timons.begin(), cluster->Timons.end());
    if (folded.empty())
        return;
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
        double sum = 0;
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
