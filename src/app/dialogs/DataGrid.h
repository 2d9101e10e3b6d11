#pragma once

class QAbstractItemModel;
class QTableView;

// Sets up a read-only grid of many rows over AModel: no row header, rows of one fixed
// height, data columns DefColumnWidth / 2 wide, and the row numbers of column 0 followed by
// its width (FollowNumberColumnWidth).
void SetUpDataGrid(QTableView* AView, QAbstractItemModel* AModel);

// The width of a grid's number column for a number: 10 pixels per digit, plus 5.
int NumberColumnWidth(int ANumber);

// Keeps column 0 of AView as wide as the row numbers at the bottom of the view need (the
// number of the last visible grid row plus one), following scrolling, resizing and new rows:
// NumberColumnWidth, or wider where the grid's font needs more to show the number whole.
// AView must have its model.
void FollowNumberColumnWidth(QTableView* AView);
