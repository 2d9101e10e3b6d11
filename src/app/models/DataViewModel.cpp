#include "DataViewModel.h"

#include "Finance.h"

#include <QTimer>

void DataViewModel::Fill(const TFinance* AKernel)
{
    beginResetModel();
    FKernel = AKernel;
    FColumnCount = 1 + (AKernel ? AKernel->InitialData.CellCount(0) : 0);
    FRowCount = AKernel ? int(AKernel->InitialDataFiltered().size()) : 0;
    endResetModel();
}

void DataViewModel::Detach()
{
    beginResetModel();
    FKernel = nullptr;
    FRowCount = 0;
    endResetModel();
}

int DataViewModel::NumberColumnWidth(int ARowNumber)
{
    return 10 * int(QString::number(ARowNumber).size()) + 5;
}

int DataViewModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FRowCount;
}

int DataViewModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FColumnCount;
}

QVariant DataViewModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (ARole != Qt::DisplayRole || !FKernel)
        return {};
    const std::vector<int>& rows = FKernel->InitialDataFiltered();
    if (AIndex.row() < 0 || std::size_t(AIndex.row()) >= rows.size())
        return {};
    const int row = rows[std::size_t(AIndex.row())];
    if (AIndex.column() == 0) {
        // A view asks for every row it draws, top to bottom: the width follows the last one
        // once the drawing is over, rather than changing (and redrawing) the view in between.
        FLastNumberWidth = NumberColumnWidth(row);
        if (!FNumberShownPending) {
            FNumberShownPending = true;
            QTimer::singleShot(0, this, [this] {
                FNumberShownPending = false;
                emit NumberShown(FLastNumberWidth);
            });
        }
        // As text: a number would be shown with the locale's digit grouping.
        return QString::number(row);
    }
    return FKernel->InitialData.Cell(row, AIndex.column() - 1).toString();
}

QVariant DataViewModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || !FKernel || ASection < 1)
        return {};
    const QStringList& header = FKernel->InitialData.Header();
    return ASection - 1 < header.size() ? header[ASection - 1] : QString();
}
