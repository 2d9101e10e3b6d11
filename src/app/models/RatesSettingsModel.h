#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <array>

class TRate;
class TRatesGrid;

// The rates switches of a kernel's catalogue as a grid, read and written in the catalogue
// itself: row i is rate i of every array, the last row holds the "Implement for all"
// switches; column 0 names the rate, check column k (1 to 4) is array k - 1 of the
// catalogue's list (Full Pivot Table, Fast Pivot Table, info panel, report).
class TRatesSettingsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int CheckColumns = 4;
    using TSwitches = std::array<TRate*, CheckColumns>;

    // ASwitches: the "Implement for all" switch of each check column, owned by the caller.
    TRatesSettingsModel(const TSwitches& ASwitches, QObject* AParent);

    // The catalogue to show, or none. Call again after the catalogue was rebuilt.
    void SetRates(TRatesGrid* ARates);
    // The five column headers, in column order.
    void SetHeaders(const QStringList& AHeaders) { FHeaders = AHeaders; }
    // A click on a cell: on a rate row toggles that rate of the column's array; on the last
    // row toggles the column's switch and gives every rate of the array its new state.
    // Column 0 changes nothing.
    void Toggle(const QModelIndex& AIndex);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    int RateCount() const;
    bool IsSwitchRow(int ARow) const { return ARow == RateCount(); }
    bool IsChecked(int ARow, int AColumn) const;

    TSwitches FSwitches;
    TRatesGrid* FRates = nullptr;
    QStringList FHeaders;
};
