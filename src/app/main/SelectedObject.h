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

    bool IsNone() const { return !FCluster && !FParameter; }
    // The selected cluster, or null when a column or nothing is selected.
    TCluster* Cluster() const { return FCluster; }
    // The selected column, or null when a cluster or nothing is selected.
    TParameter* Parameter() const { return FParameter; }

    bool operator==(const TSelectedObject&) const = default;

private:
    TCluster* FCluster = nullptr;
    TParameter* FParameter = nullptr;
};
