#include "PivotGridModel.h"

#include "Cluster.h"
#include "Finance.h"
#include "Parameter.h"
#include "Rates.h"
#include "pvConstants.h"

#include <QColor>

#include <algorithm>

namespace {

// Names longer than this are cut, so that the statistics stay in sight.
constexpr int MaxNameLength = 45;

// The width a rate's text is padded to, so that the separators line up down a column.
int RateTextWidth(TRateType ARateType)
{
    switch (ARateType) {
    case rtCount:
        return 5;
    case rtTrendSumComb:
    case rtTrendCountComb:
        return 19;
    default:
        return 7;
    }
}

const QColor RisingColor(0xFF008000u);
const QColor FallingColor(0xFFFF0000u);

}  // namespace

PivotGridModel::PivotGridModel(QObject* AParent) : QAbstractTableModel(AParent)
{
}

void PivotGridModel::Fill(TFinance* AFinance)
{
    beginResetModel();
    FFin = AFinance;
    FColumns.clear();
    if (FFin) {
        for (TParameter* parameter : FFin->Parameters()) {
            FColumns.push_back({parameter, parameter == FFin->ParameterTime() ? SPeriod : parameter->Name,
                                NameWidth(*parameter)});
            FRowCount = std::max(FRowCount, int(parameter->Clusters.size()));
        }
    }
    endResetModel();
}

void PivotGridModel::Detach()
{
    beginResetModel();
    FFin = nullptr;
    FColumns.clear();
    endResetModel();
}

void PivotGridModel::ColumnMoved(int AFrom, int ATo)
{
    const int count = int(FColumns.size());
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= count || ATo >= count)
        return;
    // Qt names the destination as the column before which the moved one lands.
    beginMoveColumns(QModelIndex(), AFrom, AFrom, QModelIndex(), ATo > AFrom ? ATo + 1 : ATo);
    const TColumn column = FColumns[std::size_t(AFrom)];
    FColumns.erase(FColumns.begin() + AFrom);
    FColumns.insert(FColumns.begin() + ATo, column);
    endMoveColumns();
}

void PivotGridModel::ColumnRemoved(int AColumn)
{
    if (AColumn < 0 || AColumn >= int(FColumns.size()))
        return;
    beginRemoveColumns(QModelIndex(), AColumn, AColumn);
    FColumns.erase(FColumns.begin() + AColumn);
    endRemoveColumns();
}

TParameter* PivotGridModel::ColumnParameter(int AColumn) const
{
    if (!FFin || AColumn < 0 || AColumn >= int(FColumns.size()))
        return nullptr;
    return FColumns[std::size_t(AColumn)].Parameter;
}

TCluster* PivotGridModel::ClusterAt(int ARow, int AColumn) const
{
    const TParameter* parameter = ColumnParameter(AColumn);
    if (!parameter || ARow < 0 || ARow >= int(parameter->Clusters.size()))
        return nullptr;
    TCluster* cluster = parameter->Clusters[std::size_t(ARow)];
    // Outside the first column a cluster without passing rows shows as a blank row: a
    // cluster the user cannot see is nothing to select or apply.
    if (AColumn > 0 && cluster->Count == 0)
        return nullptr;
    return cluster;
}

QString PivotGridModel::ColumnHeader(int AColumn) const
{
    if (!FFin || AColumn < 0 || AColumn >= int(FColumns.size()))
        return {};
    return FColumns[std::size_t(AColumn)].Header;
}

QString PivotGridModel::CellText(const TCluster& ACluster, int ANameWidth, const TRatesArray& ARates)
{
    QString text = QStringLiteral("  ");
    text += ACluster.Name.left(MaxNameLength).leftJustified(ANameWidth, u' ');
    text += u' ';
    for (const auto& rate : ARates.Rates) {
        if (!rate->Valid)
            continue;
        text += u'|';
        text += ACluster.RateValueAsStrByRate(*rate, true).leftJustified(RateTextWidth(rate->RateType), u' ');
    }
    return text;
}

int PivotGridModel::NameWidth(const TParameter& AParameter)
{
    int width = 0;
    for (const TCluster* cluster : AParameter.Clusters)
        width = std::max(width, int(cluster->Name.size()));
    return std::min(width, MaxNameLength);
}

int PivotGridModel::LongestTextRow(int AColumn, int AFirst, int AEnd) const
{
    const TParameter* parameter = ColumnParameter(AColumn);
    if (!parameter)
        return -1;
    int longest = -1;
    qsizetype length = 0;
    for (int row = std::max(AFirst, 0); row < std::min(AEnd, int(parameter->Clusters.size())); ++row) {
        const qsizetype size = CellDisplay(row, AColumn).toString().size();
        if (size > length) {
            length = size;
            longest = row;
        }
    }
    return longest;
}

int PivotGridModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() || !FFin ? 0 : FRowCount;
}

int PivotGridModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FColumns.size());
}

QVariant PivotGridModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return CellDisplay(AIndex.row(), AIndex.column());
    case TrendArrowRole:
        return TrendArrow(AIndex.row(), AIndex.column()).Glyph;
    case TrendArrowColorRole: {
        const TArrow arrow = TrendArrow(AIndex.row(), AIndex.column());
        return arrow.Glyph.isEmpty() ? QVariant() : QVariant(arrow.Color);
    }
    case PeriodTintRole:
        return AIndex.column() == 0 && ColumnHeader(0) == SPeriod;
    default:
        return {};
    }
}

QVariant PivotGridModel::CellDisplay(int ARow, int AColumn) const
{
    const TCluster* cluster = ClusterAt(ARow, AColumn);
    if (!cluster)
        return {};
    return CellText(*cluster, FColumns[std::size_t(AColumn)].NameWidth, FFin->RatesGrid().FullPivot);
}

// The trends are read only where a time column splits the data into periods; the two period
// clusters of the time column have no trend of their own.
PivotGridModel::TArrow PivotGridModel::TrendArrow(int ARow, int AColumn) const
{
    if (!FFin || !FFin->ParameterTime())
        return {};
    const TParameter* parameter = ColumnParameter(AColumn);
    const TCluster* cluster = ClusterAt(ARow, AColumn);
    if (!cluster)
        return {};
    if (cluster->IsPeriodTimes() && static_cast<const TPeriodTimes*>(cluster)->IsKernelPeriod())
        return {};
    switch (cluster->strSign().unicode()) {
    case u'+':
        return {ARow == parameter->BestIncreaseIndex ? QStringLiteral("▲") : QStringLiteral("▴"), RisingColor};
    case u'-':
        return {ARow == parameter->WorstDecreaseIndex ? QStringLiteral("▼") : QStringLiteral("▾"), FallingColor};
    default:
        return {};
    }
}

QVariant PivotGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return {};
    return ColumnHeader(ASection);
}

// A blank cell is disabled: the view's clicks, drags and cursor keys pass it by, so the
// cursor always stands on a cell that shows a cluster.
Qt::ItemFlags PivotGridModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || !ClusterAt(AIndex.row(), AIndex.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
