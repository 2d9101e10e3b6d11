#pragma once

#include "LargeBuffers.h"
#include "StringTable.h"

#include <QString>

#include <cstdint>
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
    struct TRowRecords;

    bool Build(QObject* AForm, bool AShowSettings);
    void CleanHeader();
    void CreateParameters();
    void ProbeColumnTypes();
    bool ReadSettings(bool AShowSettings);
    void LeadWithTimeColumn();
    // The record of each data row, asking the user about bad rows; false when cancelled.
    bool ReadRecords();
    // The rows one by one, for bad and continuation rows; false when cancelled.
    template <typename TReadRow>
    bool ReadRowByRow(TRowRecords& ARecords, const TReadRow& AReadRow);
    // Makes the records in time order and lists them in All and, by entry, in Timons.
    void PlaceRecords(TRowRecords& ARecords);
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
    // The entries of Timons in time order, equal times in row order; empty when that is their
    // own order.
    TBufferVector<std::uint32_t> FEntriesByTime;
};
