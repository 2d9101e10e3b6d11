#pragma once

#include "ColumnTexts.h"
#include "StringTable.h"

#include <cstdint>
#include <optional>
#include <vector>

class FormatSettings;
class TParameter;
struct TTimon;

// Takes the numbers and value clusters of one column from its cells, over every entry of the
// kernel's Timons. Columns are collected at once, each by a collector of its own: each touches
// only its own parameter and reads the rest.
class TColumnCollector {
public:
    using TTextId = TStringTable::TTextId;

    TColumnCollector(const TStringTable& ATable, const FormatSettings& AFormat, const std::vector<TTimon*>& AEntries,
                     const std::vector<int>& ARows, TTextId ANoValueId);

    // The column's numbers (kept when AKeepsNumbers) while it stays numeric, and its value
    // clusters when AMakesClusters: one for the texts alike but for letter case, named by the
    // first met, listed in ClustersInitial in the order of their names. ACellsByTime and
    // ARecordsByTime are the column's cells and their records with the entries in time order,
    // when that is not the entries' own order (else null); the collector works in the cells' room.
    void Collect(TParameter& AParameter, bool AMakesClusters, bool AKeepsNumbers, TTextId* ACellsByTime,
                 TTimon* const* ARecordsByTime);

private:
    TTextId Id(std::size_t AEntry) const { return FTable.CellId(FRows[AEntry], FColumn); }
    // Numbers the column's texts by first sight into FTexts, AEntryNumbers (when given) taking
    // each entry's number; answers the number of the last entry with a value.
    std::uint32_t NumberTexts(std::uint32_t* AEntryNumbers);
    // Whether every text of the column is a number; its numbers in row order when AKeepsNumbers.
    void CollectNumbers(TParameter& AParameter, bool AKeepsNumbers, const std::uint32_t* AEntryNumbers);
    // The clusters in the order of their names; the place in ClustersInitial of each number's.
    TBufferVector<std::uint32_t> MakeClusters(TParameter& AParameter);
    // Lists each entry's record in its cluster, in time order.
    void FillClusters(TParameter& AParameter, const TBufferVector<std::uint32_t>& AClusterOf,
                      const std::uint32_t* ANumbersByTime, TTimon* const* ARecordsByTime);

    const TStringTable& FTable;
    const FormatSettings& FFormat;
    const std::vector<TTimon*>& FEntries;
    const std::vector<int>& FRows;
    const TTextId FNoValueId;
    int FColumn = 0;
    std::optional<TColumnTexts> FTexts;
};
