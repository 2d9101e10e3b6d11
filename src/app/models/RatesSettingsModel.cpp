/*
 * Shows a rates catalogue as a grid of check boxes and reads and writes each rate's Valid flag in
 * the catalogue itself, so the model stores no copy of the states. Toggle flips a flag and signals
 * the changed cells, data turns the same flags into check states through IsChecked, and SetRates
 * resets the view whenever the catalogue is replaced.
 */
#include "RatesSettingsModel.h"

#include "Rates.h"
#include "pvConstants.h"

#include <QColor>

namespace {

// The "Implement for all" row stands out in blue.
const QColor SwitchRowTint(0, 0, 255, 77);

}  // namespace

TRatesSettingsModel::TRatesSettingsModel(const TSwitches& ASwitches, QObject* AParent)
    : QAbstractTableModel(AParent), FSwitches(ASwitches)
{
}

void TRatesSettingsModel::SetRates(TRatesGrid* ARates)
{
    beginResetModel();
    FRates = ARates;
    endResetModel();
}

int TRatesSettingsModel::RateCount() const
{
    return FRates ? FRates->FullPivot.Count() : 0;
}

void TRatesSettingsModel::Toggle(const QModelIndex& AIndex)
{
    const int column = AIndex.column();
    if (!FRates || !AIndex.isValid() || column < 1)
        return;
    // Column k stands for array k - 1 of the list; the guard above has already turned away column
    // 0.
    TRatesArray& rates = *FRates->List()[std::size_t(column - 1)];
    if (IsSwitchRow(AIndex.row())) {
        TRate& switchRate = *FSwitches[std::size_t(column - 1)];
        switchRate.Valid = !switchRate.Valid;
        // The switch's new state goes to every rate of the array, so the whole column changes,
        // from row 0 down to the switch row.
        for (const auto& rate : rates.Rates)
            rate->Valid = switchRate.Valid;
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    } else {
        TRate& rate = *rates.Rates[std::size_t(AIndex.row())];
        rate.Valid = !rate.Valid;
        emit dataChanged(AIndex, AIndex);
    }
}

int TRatesSettingsModel::rowCount(const QModelIndex& AParent) const
{
    // One row more than there are rates: with 10 rates the grid has 11 rows, and row 10 is the
    // switch row.
    return FRates && !AParent.isValid() ? RateCount() + 1 : 0;
}

int TRatesSettingsModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 1 + CheckColumns;
}

bool TRatesSettingsModel::IsChecked(int ARow, int AColumn) const
{
    if (IsSwitchRow(ARow))
        return FSwitches[std::size_t(AColumn - 1)]->Valid;
    return FRates->List()[std::size_t(AColumn - 1)]->Rates[std::size_t(ARow)]->Valid;
}

QVariant TRatesSettingsModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FRates || !AIndex.isValid())
        return {};
    const int row = AIndex.row();
    const int column = AIndex.column();
    // The tint is checked before the column, so the switch row is blue across every column, column
    // 0 included.
    if (ARole == Qt::BackgroundRole)
        return IsSwitchRow(row) ? QVariant(SwitchRowTint) : QVariant();
    if (column == 0) {
        if (ARole != Qt::DisplayRole)
            return {};
        // Column 0 holds text only, so it never shows a check box.
        return IsSwitchRow(row) ? SImplementForAll : FRates->RateNameByIndex(row);
    }
    if (ARole == Qt::CheckStateRole)
        return IsChecked(row, column) ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant TRatesSettingsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // QStringList::value gives an empty string past the end of the list, so a missing header shows
    // blank.
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
        return FHeaders.value(ASection);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}
