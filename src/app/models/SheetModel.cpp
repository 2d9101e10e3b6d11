/*
 * Serves a workbook's active sheet to a grid view, reading each cell only when the view asks for
 * it. The model keeps just the row and column counts, the number format and the tint ranges. data
 * maps grid row r to sheet row r + 1 and gives grid column 0 the row numbers, while BackgroundRole
 * is answered by Tint from the current ranges.
 */
#include "SheetModel.h"

#include "Conversions.h"
#include "Workbook.h"

#include <QColor>

#include <algorithm>
#include <exception>

namespace {

const QColor HeaderTint(0, 0, 255, 51);
const QColor DataTint(0, 128, 0, 51);

// The data tint drawn over the header tint, for a row in both ranges.
QColor BothTints()
{
    const double headerAlpha = HeaderTint.alphaF();
    const double dataAlpha = DataTint.alphaF();
    // Both tints have alpha 51/255 = 0.2, so the combined alpha is 1 - 0.8 * 0.8 = 0.36. Green
    // then comes out as 128 * 0.2 / 0.36, about 71, and blue as 255 * 0.2 * 0.8 / 0.36, about 113.
    const double alpha = 1 - (1 - headerAlpha) * (1 - dataAlpha);
    auto channel = [&](int AHeader, int AData) {
        return int((AData * dataAlpha + AHeader * headerAlpha * (1 - dataAlpha)) / alpha + 0.5);
    };
    QColor both(channel(HeaderTint.red(), DataTint.red()), channel(HeaderTint.green(), DataTint.green()),
                channel(HeaderTint.blue(), DataTint.blue()));
    both.setAlphaF(float(alpha));
    return both;
}

}  // namespace

TSheetModel::TSheetModel(QObject* AParent) : QAbstractTableModel(AParent) {}

void TSheetModel::SetSheet(const Workbook* ABook, int AColumns, const FormatSettings& AFormat)
{
    beginResetModel();
    FBook = ABook;
    FFormat = AFormat;
    FRows = ABook ? ABook->RowCount() : 0;
    // A negative column count is clamped to 0, which leaves only the row-number column.
    FColumns = ABook ? std::max(AColumns, 0) : 0;
    endResetModel();
}

void TSheetModel::SetTints(const TSheetTints& ATints)
{
    FTints = ATints;
    // Only the backgrounds change, across all FColumns + 1 grid columns. An empty sheet is
    // skipped, because index(-1, ...) would be invalid.
    if (FRows > 0)
        emit dataChanged(index(0, 0), index(FRows - 1, FColumns), {Qt::BackgroundRole});
}

QString TSheetModel::RawText(const Workbook& ABook, int ARow, int ACol, const FormatSettings& AFormat)
{
    int formatIndex = -1;
    const TCellValue value = ABook.GetCellValue(ARow, ACol, formatIndex);
    switch (value.Kind) {
    case TCellKind::Number:
        return FloatToStr(value.Number, AFormat);
    case TCellKind::Boolean:
        // A Boolean is stored as a number, and any value other than zero counts as true.
        return value.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TCellKind::String:
    case TCellKind::Error:
        return value.Text;
    case TCellKind::Empty:
        break;
    }
    return {};
}

int TSheetModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FRows;
}

int TSheetModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() || !FBook ? 0 : FColumns + 1;
}

QVariant TSheetModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FBook || !AIndex.isValid())
        return {};
    // Grid row 0 is sheet row 1.
    const int sheetRow = AIndex.row() + 1;
    const int column = AIndex.column();
    if (ARole == Qt::BackgroundRole)
        return Tint(sheetRow, column);
    if (ARole != Qt::DisplayRole)
        return {};
    if (column == 0)
        return sheetRow;
    // The sheet was read when it became active; a cell that cannot be read shows nothing
    // rather than breaking the painting of the grid.
    try {
        return RawText(*FBook, sheetRow, column, FFormat);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TSheetModel::Tint(int ASheetRow, int AColumn) const
{
    // Column 0 and the columns outside WidthLeft to WidthRight are never tinted.
    if (AColumn < FTints.WidthLeft || AColumn > FTints.WidthRight || AColumn == 0)
        return {};
    // With HasHeader false, no row gets the header tint, whatever HeaderTop and HeaderBottom say.
    const bool isHeader = FTints.HasHeader && FTints.HeaderTop <= ASheetRow && ASheetRow <= FTints.HeaderBottom;
    const bool isData = FTints.DataTop <= ASheetRow && ASheetRow <= FTints.DataBottom;
    if (isHeader && isData)
        return BothTints();
    if (isHeader)
        return HeaderTint;
    if (isData)
        return DataTint;
    return {};
}

QVariant TSheetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
        return ASection == 0 ? QString() : QString::number(ASection);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}
