#pragma once

class QTableView;

// The width of a grid's number column for a number: 10 pixels per digit, plus 5.
int NumberColumnWidth(int ANumber);

// Keeps column 0 of AView as wide as the row numbers at the bottom of the view need (the
// number of the last visible grid row plus one), following scrolling, resizing and new rows.
// AView must have its model.
void FollowNumberColumnWidth(QTableView* AView);
