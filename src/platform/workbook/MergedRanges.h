#pragma once

#include "Workbook.h"

#include <vector>

// The merged ranges of a sheet, found by any cell they cover. Ranges are kept in order of
// their first row with the furthest last row reached so far, so a lookup visits only the
// ranges that start at or above the cell and may still reach down to it.
class TMergedRanges {
public:
    void Add(const TXlsCellRange& ARange);
    // Orders the ranges; call once after the last Add.
    void Finish();
    // The range containing the cell, or the cell alone.
    TXlsCellRange Containing(int ARow, int ACol) const;
    // The ranges that cover some cell of the row.
    std::vector<TXlsCellRange> InRow(int ARow) const;
    std::size_t Count() const { return FRanges.size(); }

private:
    // Calls AVisit for each range covering the row until it answers true.
    template <typename TVisit>
    void VisitRow(int ARow, TVisit AVisit) const;

    std::vector<TXlsCellRange> FRanges;
    std::vector<int> FMaxBottom;  // the furthest Bottom of FRanges[0..i]
};
