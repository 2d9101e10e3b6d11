#include "SheetsWithTables.h"

#include "SheetRangeSearch.h"
#include "Workbook.h"

namespace {

// Makes ASheet active and answers whether the search finds a table on it.
bool HoldsTable(Workbook& ABook, int ASheet)
{
    ABook.SetActiveSheet(ASheet);
    try {
        return FindSheetRange(ABook).TableFound;
    } catch (const WorkbookError&) {
        // A damaged sheet is no sheet to offer; the workbook's other sheets may be whole.
        return false;
    }
}

}  // namespace

bool ActivateFirstSheetWithTable(Workbook& ABook)
{
    const int shown = ABook.ActiveSheet();
    for (int sheet = 1; sheet <= ABook.SheetCount(); ++sheet) {
        if (sheet != shown && HoldsTable(ABook, sheet))
            return true;
    }
    ABook.SetActiveSheet(shown);
    return false;
}

QStringList OtherSheetsWithTables(Workbook& ABook, int ALimit)
{
    const int shown = ABook.ActiveSheet();
    QStringList names;
    for (int sheet = 1; sheet <= ABook.SheetCount() && names.size() < ALimit; ++sheet) {
        if (sheet != shown && HoldsTable(ABook, sheet))
            names << ABook.SheetName(sheet);
    }
    ABook.SetActiveSheet(shown);
    return names;
}
