#pragma once

#include "StringTable.h"

#include <QString>

#include <vector>

class QObject;
class TFinance;

// One run of TFinance::LoadFromArray: turns the kernel's table into parameters, row records,
// clusters and periods. Kernel-internal.
class TTableLoad {
public:
    explicit TTableLoad(TFinance& AFin);

    bool Run(QObject* AForm, bool AShowSettings);

private:
    using TTextId = TStringTable::TTextId;

    bool Build(QObject* AForm, bool AShowSettings);
    void CleanHeader();
    void CreateParameters();
    void ProbeColumnTypes();
    bool ReadSettings(bool AShowSettings);
    void LeadWithTimeColumn();
    // The record of each data row, asking the user about bad rows; false when cancelled.
    bool ReadRecords();
    // A row whose key cells all hold NoValueCell.
    bool IsContinuation(int ARow) const;
    // Numbers and value clusters of every column over every entry of Timons.
    void CollectColumns();
    void FinishModel();
    // Leaves the kernel without records and clusters, as after clearing, but consistent.
    void Discard();

    TFinance& FFin;
    const TStringTable& FTable;
    // The id of NoValueCell in the table's pool, or an id no cell has.
    TTextId FNoValueId;
};
