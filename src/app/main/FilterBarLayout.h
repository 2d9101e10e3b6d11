#pragma once

#include <QRect>

#include <vector>

// Where the filter bar puts its buttons and the search box. The buttons follow one another
// from the "Filters:" label on, each as wide as the others; a button that would not be whole
// in its row starts the next one, so that every button shows whole whatever the bar's width.
// The search box keeps to the first row's right end, and that row's buttons stop before it.
struct TFilterBarLayout {
    std::vector<QRect> Buttons;
    QRect Search;
    // The bar's height: as many rows as the buttons need.
    int Height = 0;
};

// The layout of AButtonCount buttons in a bar ABarWidth wide whose first button starts at
// AFirstLeft and whose further rows start at ARowsLeft.
TFilterBarLayout LayOutFilterBar(int ABarWidth, int AFirstLeft, int ARowsLeft, int AButtonCount);
