#pragma once

class TCluster;
class TParameter;

// What the user has selected in the main window: nothing, a column (a parameter) or a
// cluster (a cell, a filter button, or the kernel's All cluster). The kernel owns both kinds;
// the selection only points at them.
class TSelectedObject {
public:
    TSelectedObject() = default;
    TSelectedObject(TCluster* ACluster) : FCluster(ACluster) {}
    TSelectedObject(TParameter* AParameter) : FParameter(AParameter) {}

    // The whole data selected by the header of the time column, which stands for it: the
    // selection is the cluster AAll, while the grid keeps the column selected.
    static TSelectedObject WholeDataOfColumn(TCluster* AAll, TParameter* ATimeColumn)
    {
        TSelectedObject selection(AAll);
        selection.FTimeColumn = ATimeColumn;
        return selection;
    }

    bool IsNone() const { return !FCluster && !FParameter; }
    // The selected cluster, or null when a column or nothing is selected.
    TCluster* Cluster() const { return FCluster; }
    // The selected column, or null when a cluster or nothing is selected.
    TParameter* Parameter() const { return FParameter; }
    // The column the grid shows selected: the selected column, or the time column whose
    // header selected the whole data; null when a cell or nothing is selected.
    TParameter* Column() const { return FParameter ? FParameter : FTimeColumn; }

    bool operator==(const TSelectedObject&) const = default;

private:
    TCluster* FCluster = nullptr;
    TParameter* FParameter = nullptr;
    TParameter* FTimeColumn = nullptr;
};
