#pragma once

#include <QStringList>

class Workbook;

// Makes the first sheet of ABook, other than the active one, on which the range search finds
// a table the active sheet and answers true; when no other sheet holds one, the active sheet
// stays and the answer is false. A sheet that cannot be read holds none.
bool ActivateFirstSheetWithTable(Workbook& ABook);

// The names of the sheets of ABook, other than the active one, on which the range search
// finds a table, in workbook order, at most ALimit of them. The active sheet stays.
QStringList OtherSheetsWithTables(Workbook& ABook, int ALimit);
