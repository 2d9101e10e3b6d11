#pragma once

#include <QAbstractTableModel>

#include <vector>

class TCluster;
class TParameter;
class TRate;

// The Fast Pivot Table: one column's shown clusters against the rates switched on for it (the
// kernel's FastPivot array). In the normal layout each cluster is a row and each rate a
// column; exchanged, each rate is a row and each cluster a column. Column 0 names the rows.
// Every value is asked of its cluster when the view draws it.
class FastPivotModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The role of a value cell's statistic as computed (a double), which its text rounds for
    // display: none for the dates and for a trend grown from nothing, which have no number.
    static constexpr int StatisticRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows AParameter (null shows nothing). AExchanged swaps rows and columns; AClearValues
    // shows each statistic as a plain number instead of its formatted text (dates keep theirs).
    void Fill(TParameter* AParameter, bool AExchanged, bool AClearValues);
    // Shows the same column again as the kernel now has it: its clusters or the rates
    // switched on changed.
    void Refresh();
    // Shows nothing until the next Fill: the kernel's clusters are about to go.
    void Detach();

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    // The cluster and the rate of a row or column, or null where the kernel no longer has
    // them (it changed since the last fill, which a refresh shows next).
    const TCluster* Cluster(int AIndex) const;
    const TRate* Rate(int AIndex) const;
    QString ValueText(const TCluster& ACluster, int ARateIndex) const;
    QVariant StatisticValue(const TCluster& ACluster, int ARateIndex) const;

    TParameter* FParameter = nullptr;
    bool FExchanged = false;
    bool FClearValues = false;
    // The column's shown clusters at the last fill: the view's rows (or columns) are counted
    // by the fill, never by the kernel in between, so that the view and the model agree.
    int FClusterCount = 0;
    // Positions of the valid rates in the FastPivot array, in its order.
    std::vector<int> FRates;
};
