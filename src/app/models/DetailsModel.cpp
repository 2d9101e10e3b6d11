/*
 * Serves the preview grid straight from a TStringTable, reading counts and cells from the table on
 * each call. Row 0's cells come from CheckMark, which asks the column-check callback about the
 * header of each column. SetTable resets the view around the pointer swap, while ChecksChanged
 * redraws only the check-mark row.
 */
#include "DetailsModel.h"

#include "StringTable.h"

#include <QColor>
#include <QFont>

namespace {

const QString CheckedMark = QStringLiteral("\u2611");
const QString UncheckedMark = QStringLiteral("\u2610");
const QColor CheckedColor(0xFF008000);
const QColor UncheckedColor(0xFFFF0000);

// The marks are read at a glance: larger than the cells' text.
QFont CheckMarkFont()
{
    QFont font;
    font.setPixelSize(20);
    return font;
}

}  // namespace

TDetailsModel::TDetailsModel(TColumnCheck AColumnCheck, QObject* AParent)
    : QAbstractTableModel(AParent), FColumnCheck(std::move(AColumnCheck))
{
}

void TDetailsModel::SetTable(const TStringTable* ATable)
{
    beginResetModel();
    FTable = ATable;
    endResetModel();
}

void TDetailsModel::ChecksChanged()
{
    // With only the number column, or with no table (where columnCount is 0), there is no mark
    // cell, so index(0, 1) is never asked for.
    if (columnCount() > 1)
        emit dataChanged(index(0, 1), index(0, columnCount() - 1));
}

int TDetailsModel::rowCount(const QModelIndex& AParent) const
{
    return FTable && !AParent.isValid() ? FTable->RowCount() : 0;
}

int TDetailsModel::columnCount(const QModelIndex& AParent) const
{
    // One grid column per cell of table row 0, plus the number column: a row 0 with 3 cells gives
    // 4 grid columns.
    return FTable && !AParent.isValid() ? FTable->CellCount(0) + 1 : 0;
}

QVariant TDetailsModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FTable || !AIndex.isValid())
        return {};
    const int row = AIndex.row();
    const int column = AIndex.column();
    // Row 0 holds marks in every role, never table row 0's cells; its number cell stays empty.
    if (row == 0)
        return column == 0 ? QVariant() : CheckMark(column, ARole);
    if (ARole != Qt::DisplayRole)
        return {};
    // Grid row r shows table row r, so the number is the row itself: row 5 shows 5.
    if (column == 0)
        return row;
    return FTable->Cell(row, column - 1).toString();
}

QVariant TDetailsModel::CheckMark(int AColumn, int ARole) const
{
    // Column c is headed by Header()[c - 1]; a column the list does not know gives no value in any
    // role, so its mark cell is blank.
    const std::optional<bool> checked = FColumnCheck(FTable->Header().value(AColumn - 1));
    if (!checked)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return *checked ? CheckedMark : UncheckedMark;
    case Qt::ForegroundRole:
        return *checked ? CheckedColor : UncheckedColor;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case Qt::FontRole:
        return CheckMarkFont();
    default:
        return {};
    }
}

QVariant TDetailsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (!FTable || AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    return ASection == 0 ? QString() : FTable->Header().value(ASection - 1);
}
