#pragma once

#include <QHash>
#include <QString>

#include <vector>

class QObject;
class TFinance;
class TRatesGrid;

// The on/off switches of a rates catalogue, by array and rate name: a rebuild of the
// catalogue for the same time and money columns brings back its default switches, and this
// puts the user's back.
class TRatesSwitches {
public:
    explicit TRatesSwitches(const TRatesGrid& ARates);

    // Every rate of ARates found by name in the same array takes its remembered switch.
    void ApplyTo(TRatesGrid& ARates) const;

private:
    std::vector<QHash<QString, bool>> FValid;
};

// Rebuilds the kernel's rows and clusters from its table with the roles and used columns
// that the Options dialog committed, without asking for settings, keeping the rate switches
// the user set in the same showing. AForm serves the busy cursor. False when the rebuild
// did not complete (the data-error dialog was cancelled): the kernel then holds no records.
bool RebuildModel(TFinance& AKernel, QObject* AForm);
