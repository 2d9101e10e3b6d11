/*
 * Builds the Fast Pivot grid from a TParameter's clusters and the valid rates of the kernel's
 * FastPivot array. Fill snapshots the cluster count and the positions of the valid rates, so
 * rowCount and columnCount stay fixed until the next Fill; Refresh and Detach both go through
 * Fill. data and headerData map each cell to a cluster index and a rate index, swapped when
 * exchanged, and look both up again through Cluster and Rate, which give null where the kernel has
 * shrunk since the fill. ValueText gives the display text, StatisticValue the double for
 * StatisticRole.
 */
#include "FastPivotModel.h"

#include "Conversions.h"
#include "Finance.h"

#include <QColor>

namespace {

// The first column names the rows; a light blue sets it apart from the values.
const QColor NameColumnTint(0, 0, 255, 26);

// A statistic's plain value as text: integers in decimal, other numbers in the general
// format. A share without a total has no value, which reads as 0 like its formatted text.
QString PlainValueText(const TValue& AValue, const FormatSettings& AFormat)
{
    switch (AValue.Kind()) {
    case TValue::TKind::Integer:
        // The value goes through qint64, so an integer statistic prints as whole digits rather
        // than in the float format.
        return QString::number(qint64(AValue.AsExtended()));
    case TValue::TKind::Extended:
        return FloatToStr(AValue.AsExtended(), AFormat);
    case TValue::TKind::Empty:
        break;
    }
    return QStringLiteral("0");
}

}  // namespace

void FastPivotModel::Fill(TParameter* AParameter, bool AExchanged, bool AClearValues)
{
    beginResetModel();
    FParameter = AParameter;
    FExchanged = AExchanged;
    FClearValues = AClearValues;
    FRates.clear();
    FClusterCount = 0;
    if (AParameter) {
        FClusterCount = int(AParameter->Clusters.size());
        const TRatesArray& rates = AParameter->Fin->RatesGrid().FastPivot;
        // FRates keeps array positions: with valid rates at 0, 2 and 5 it is {0, 2, 5}, and grid
        // rate index 1 reads array entry 2.
        for (int i = 0; i < rates.Count(); ++i)
            if (rates.Rates[std::size_t(i)]->Valid)
                FRates.push_back(i);
    }
    endResetModel();
}

void FastPivotModel::Refresh()
{
    Fill(FParameter, FExchanged, FClearValues);
}

void FastPivotModel::Detach()
{
    // Only the parameter goes; the layout flags stay for the next Fill, and a null parameter
    // leaves no clusters and no rates.
    Fill(nullptr, FExchanged, FClearValues);
}

const TCluster* FastPivotModel::Cluster(int AIndex) const
{
    const std::vector<TCluster*>& clusters = FParameter->Clusters;
    // The bound is the kernel's current count, not FClusterCount, so a cluster removed since the
    // last fill gives null and a blank cell.
    return AIndex < int(clusters.size()) ? clusters[std::size_t(AIndex)] : nullptr;
}

const TRate* FastPivotModel::Rate(int AIndex) const
{
    const auto& rates = FParameter->Fin->RatesGrid().FastPivot.Rates;
    // FRates is indexed unchecked, so ARateIndex must be below the fill's rate count; only the
    // array position is checked against the current array.
    const std::size_t position = std::size_t(FRates[std::size_t(AIndex)]);
    return position < rates.size() ? rates[position].get() : nullptr;
}

int FastPivotModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid())
        return 0;
    // Normal layout: one row per cluster; exchanged: one row per valid rate.
    return FExchanged ? int(FRates.size()) : FClusterCount;
}

int FastPivotModel::columnCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() || !FParameter)
        return 0;
    // Column 0 names the rows, so with 3 clusters and 2 valid rates the normal layout has 3
    // columns and the exchanged one 4.
    return 1 + (FExchanged ? FClusterCount : int(FRates.size()));
}

QVariant FastPivotModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FParameter || !AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount())
        return {};
    // The tint is answered for column 0 before the role filter below, which lets only display and
    // statistic roles through.
    if (ARole == Qt::BackgroundRole)
        return AIndex.column() == 0 ? QVariant(NameColumnTint) : QVariant();
    if (ARole != Qt::DisplayRole && ARole != StatisticRole)
        return {};
    // Exchanged, column c is cluster c - 1 and row r is rate r; normal, row r is cluster r and
    // column c is rate c - 1. In column 0 one of the two is -1, and that one is not used.
    const int clusterIndex = FExchanged ? AIndex.column() - 1 : AIndex.row();
    const int rateIndex = FExchanged ? AIndex.row() : AIndex.column() - 1;
    if (ARole == StatisticRole) {
        // The names column has no statistic.
        const TCluster* cluster = AIndex.column() == 0 ? nullptr : Cluster(clusterIndex);
        return cluster ? StatisticValue(*cluster, rateIndex) : QVariant();
    }
    if (AIndex.column() == 0) {
        if (FExchanged) {
            const TRate* rate = Rate(rateIndex);
            return rate ? rate->Name : QVariant();
        }
        const TCluster* cluster = Cluster(clusterIndex);
        return cluster ? cluster->Name : QVariant();
    }
    const TCluster* cluster = Cluster(clusterIndex);
    return cluster ? ValueText(*cluster, rateIndex) : QVariant();
}

QVariant FastPivotModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 0 || ASection >= columnCount())
        return {};
    // With no parameter columnCount is 0 and the test above returns first, so FParameter is set
    // here.
    if (ASection == 0)
        return FParameter->Name;
    if (FExchanged) {
        const TCluster* cluster = Cluster(ASection - 1);
        return cluster ? cluster->Name : QVariant();
    }
    const TRate* rate = Rate(ASection - 1);
    return rate ? rate->Name : QVariant();
}

QString FastPivotModel::ValueText(const TCluster& ACluster, int ARateIndex) const
{
    const TRate* rate = Rate(ARateIndex);
    if (!rate)
        return {};
    // Dates keep their formatted text even when plain values are asked for.
    if (FClearValues && rate->RateType != rtDates) {
        const TValue value = ACluster.RateValueByIndex(FRates[std::size_t(ARateIndex)]);
        // The stand-in of a trend grown from nothing is no number to show.
        if (IsTrendFromNothing(rate->RateType, value))
            return TrendPercentText(value, FParameter->Fin->Format());
        return PlainValueText(value, FParameter->Fin->Format());
    }
    return ACluster.RateValueAsStrByRate(*rate, false);
}

QVariant FastPivotModel::StatisticValue(const TCluster& ACluster, int ARateIndex) const
{
    const TRate* rate = Rate(ARateIndex);
    if (!rate || rate->RateType == rtDates)
        return {};
    // The kernel array position, not the grid index, selects the value, matching the rate that
    // Rate looked up.
    const TValue value = ACluster.RateValueByIndex(FRates[std::size_t(ARateIndex)]);
    if (IsTrendFromNothing(rate->RateType, value))
        return {};
    return double(value.AsExtended());
}
