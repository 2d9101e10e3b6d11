#include "FilterBarLayout.h"

#include <algorithm>

namespace {

constexpr int FilterButtonWidth = 160;
constexpr int FilterButtonTop = 2;
constexpr int FilterButtonHeight = 24;
constexpr int FilterButtonSpacing = 4;
constexpr int RowHeight = FilterButtonTop + FilterButtonHeight + 2;
constexpr int SearchWidth = 178;
// In the narrowest windows the search box gives up some width, so that the first row still
// holds a button.
constexpr int LeastSearchWidth = 120;

}  // namespace

TFilterBarLayout LayOutFilterBar(int ABarWidth, int AFirstLeft, int ARowsLeft, int AButtonCount)
{
    TFilterBarLayout layout;
    const int searchWidth = std::clamp(ABarWidth - AFirstLeft - FilterButtonWidth - 2 * FilterButtonSpacing,
                                       LeastSearchWidth, SearchWidth);
    layout.Search = QRect(ABarWidth - searchWidth, FilterButtonTop, searchWidth, FilterButtonHeight);
    int row = 0;
    int x = AFirstLeft;
    for (int i = 0; i < AButtonCount; ++i) {
        const int rowEnd = row == 0 ? layout.Search.left() - FilterButtonSpacing : ABarWidth;
        // The first row may be too narrow for even one button beside the search box; a
        // further row takes one in any case.
        if (x + FilterButtonWidth > rowEnd && (row == 0 || x > ARowsLeft)) {
            ++row;
            x = ARowsLeft;
        }
        layout.Buttons.emplace_back(x, row * RowHeight + FilterButtonTop, FilterButtonWidth, FilterButtonHeight);
        x += FilterButtonWidth + FilterButtonSpacing;
    }
    layout.Height = (row + 1) * RowHeight;
    return layout;
}
