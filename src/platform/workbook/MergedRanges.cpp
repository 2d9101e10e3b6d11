#include "MergedRanges.h"

#include <algorithm>

void TMergedRanges::Add(const TXlsCellRange& ARange)
{
    TXlsCellRange range = ARange;
    if (range.Bottom < range.Top)
        std::swap(range.Top, range.Bottom);
    if (range.Right < range.Left)
        std::swap(range.Left, range.Right);
    // A single cell is not a merge.
    if (range.Top != range.Bottom || range.Left != range.Right)
        FRanges.push_back(range);
}

void TMergedRanges::Finish()
{
    std::sort(FRanges.begin(), FRanges.end(), [](const TXlsCellRange& A, const TXlsCellRange& B) {
        return A.Top != B.Top ? A.Top < B.Top : A.Left < B.Left;
    });
    FMaxBottom.resize(FRanges.size());
    int maxBottom = 0;
    for (std::size_t i = 0; i < FRanges.size(); ++i)
        FMaxBottom[i] = maxBottom = std::max(maxBottom, FRanges[i].Bottom);
}

template <typename TVisit>
void TMergedRanges::VisitRow(int ARow, TVisit AVisit) const
{
    // The ranges starting at or above the row, scanned upward while some may reach it.
    auto i = std::upper_bound(FRanges.begin(), FRanges.end(), ARow,
                              [](int ARowValue, const TXlsCellRange& R) { return ARowValue < R.Top; })
             - FRanges.begin();
    while (i-- > 0 && FMaxBottom[std::size_t(i)] >= ARow) {
        const TXlsCellRange& range = FRanges[std::size_t(i)];
        if (range.Bottom >= ARow && AVisit(range))
            return;
    }
}

TXlsCellRange TMergedRanges::Containing(int ARow, int ACol) const
{
    TXlsCellRange result{ARow, ACol, ARow, ACol};
    VisitRow(ARow, [&](const TXlsCellRange& ARange) {
        if (ARange.Left <= ACol && ACol <= ARange.Right) {
            result = ARange;
            return true;
        }
        return false;
    });
    return result;
}

std::vector<TXlsCellRange> TMergedRanges::InRow(int ARow) const
{
    std::vector<TXlsCellRange> result;
    VisitRow(ARow, [&](const TXlsCellRange& ARange) {
        result.push_back(ARange);
        return false;
    });
    return result;
}
