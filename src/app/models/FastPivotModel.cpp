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
    if (AParameter) {
        const TRatesArray& rates = AParameter->Fin->RatesGrid().FastPivot;
        for (int i = 0; i < rates.Count(); ++i)
            if (rates.Rates[std::size_t(i)]->Valid)
                FRates.push_back(i);
    }
    endResetModel();
}

void FastPivotModel::Detach()
{
    Fill(nullptr, FExchanged, FClearValues);
}

int FastPivotModel::ClusterCount() const
{
    return FParameter ? int(FParameter->Clusters.size()) : 0;
}

const TCluster* FastPivotModel::Cluster(int AIndex) const
{
    return FParameter->Clusters[std::size_t(AIndex)];
}

const TRate& FastPivotModel::Rate(int AIndex) const
{
    return *FParameter->Fin->RatesGrid().FastPivot.Rates[std::size_t(FRates[std::size_t(AIndex)])];
}

int FastPivotModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid())
        return 0;
    return FExchanged ? int(FRates.size()) : ClusterCount();
}

int FastPivotModel::columnCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() || !FParameter)
        return 0;
    return 1 + (FExchanged ? ClusterCount() : int(FRates.size()));
}

QVariant FastPivotModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FParameter || !AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount())
        return {};
    if (ARole == Qt::BackgroundRole)
        return AIndex.column() == 0 ? QVariant(NameColumnTint) : QVariant();
    if (ARole != Qt::DisplayRole)
        return {};
    const int row = AIndex.row();
    const int column = AIndex.column();
    if (column == 0)
        return FExchanged ? Rate(row).Name : Cluster(row)->Name;
    return FExchanged ? ValueText(*Cluster(column - 1), row) : ValueText(*Cluster(row), column - 1);
}

QVariant FastPivotModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 0 || ASection >= columnCount())
        return {};
    if (ASection == 0)
        return FParameter->Name;
    return FExchanged ? Cluster(ASection - 1)->Name : Rate(ASection - 1).Name;
}

QString FastPivotModel::ValueText(const TCluster& ACluster, int ARateIndex) const
{
    const TRate& rate = Rate(ARateIndex);
    if (FClearValues && rate.RateType != rtDates)
        return PlainValueText(ACluster.RateValueByIndex(FRates[std::size_t(ARateIndex)]),
                              FParameter->Fin->Format());
    return ACluster.RateValueAsStrByRate(rate, false);
}
