#pragma once

#include "IdBlocks.h"
#include "LargeBuffers.h"
#include "TextPool.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class TStringTable;

// The rows that one thread read from a part of a source: the ids of each row's cells, in a
// pool of texts of the part's own.
struct TPartRows {
    int Rows = 0;
    TIdBlocks Cells;
    // The cells of each row, when a row may hold fewer than the table's width; empty when
    // every row holds the whole width.
    TBufferVector<std::uint16_t> CellCounts;
};

// Fills ATable with AHeader and the parts' rows in the parts' order, AWidth cells a row (the
// cells a shorter row lacks are empty). The parts' pools join into the table's, so that ids
// follow first appearance as if one thread had read every part; each part's cells are freed
// as they are copied.
void JoinPartRows(const QStringList& AHeader, int AWidth, std::vector<TPartRows>& AParts,
                  std::vector<TTextPool>& APools, TStringTable& ATable);
