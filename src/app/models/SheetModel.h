#pragma once

#include "FormatSettings.h"

#include <QAbstractTableModel>

class Workbook;

// The rows and columns of a sheet range that the grid tints: the header rows in blue (unless
// the range has no header rows), the data rows in green, both only between the first and
// the last column.
struct TSheetTints {
    int HeaderTop = 0;
    int HeaderBottom = 0;
    bool HasHeader = true;
    int DataTop = 0;
    int DataBottom = 0;
    int WidthLeft = 0;
    int WidthRight = 0;
};

// The active sheet of an open workbook as a grid, read from the workbook as the view asks:
// grid row r is sheet row r + 1; grid column 0 numbers the rows and grid column c shows
// sheet column c by its raw value (no number format), headed by its number.
class TSheetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TSheetModel(QObject* AParent);

    // The workbook whose active sheet is shown with AColumns sheet columns, or none. The
    // workbook must stay open while it is shown; call again when its active sheet changes.
    void SetSheet(const Workbook* ABook, int AColumns, const FormatSettings& AFormat);
    void SetTints(const TSheetTints& ATints);

    // A cell's value as text without its number format: a number in its general form, a
    // text as it is, a Boolean as TRUE or FALSE, an error by its code, nothing when empty.
    static QString RawText(const Workbook& ABook, int ARow, int ACol, const FormatSettings& AFormat);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    QVariant Tint(int ASheetRow, int AColumn) const;

    const Workbook* FBook = nullptr;
    FormatSettings FFormat;
    int FRows = 0;
    int FColumns = 0;
    TSheetTints FTints;
};
