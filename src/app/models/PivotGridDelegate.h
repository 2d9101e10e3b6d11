#pragma once

#include <QStyledItemDelegate>

class TSelectedObject;

// Paints a cell of the Full Pivot Table: its text first, then over it the green tint of the
// selected column, the blue tint of the period column and the trend arrow in the cell's
// corner. The model (PivotGridModel) says what each cell holds; the selection is the window's.
class PivotGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    PivotGridDelegate(const TSelectedObject& ASelection, QObject* AParent);

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    const TSelectedObject& FSelection;
};
