/*
 * Draws each Full Pivot cell with the default item painting, then adds overlays only where the
 * model is a PivotGridModel with a parameter for that column: a green tint when that parameter is
 * the selected one, a blue tint where the model flags the period column, and a trend arrow taken
 * from the model's roles. The selection is held by reference and read at each paint, so it follows
 * the window's current selection.
 */
#include "PivotGridDelegate.h"

#include "PivotGridModel.h"
#include "SelectedObject.h"

#include <QPainter>

namespace {

// Tints are light fills over the cell, so the text stays readable.
constexpr qreal TintOpacity = 0.1;
const QColor SelectedColumnTint(0xFF008000u);
const QColor PeriodColumnTint(0xFF0000FFu);

// Saving and restoring keeps the lowered opacity from reaching the next tint or the arrow.
void Tint(QPainter& APainter, const QRect& ARect, const QColor& AColor)
{
    APainter.save();
    APainter.setOpacity(TintOpacity);
    APainter.fillRect(ARect, AColor);
    APainter.restore();
}

}  // namespace

PivotGridDelegate::PivotGridDelegate(const TSelectedObject& ASelection, QObject* AParent)
    : QStyledItemDelegate(AParent), FSelection(ASelection)
{
}

void PivotGridDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const
{
    QStyledItemDelegate::paint(APainter, AOption, AIndex);
    const auto* model = qobject_cast<const PivotGridModel*>(AIndex.model());
    if (!model || !model->ColumnParameter(AIndex.column()))
        return;
    if (FSelection.Parameter() && FSelection.Parameter() == model->ColumnParameter(AIndex.column()))
        Tint(*APainter, AOption.rect, SelectedColumnTint);
    if (AIndex.data(PivotGridModel::PeriodTintRole).toBool())
        Tint(*APainter, AOption.rect, PeriodColumnTint);
    const QString arrow = AIndex.data(PivotGridModel::TrendArrowRole).toString();
    if (arrow.isEmpty())
        return;
    APainter->save();
    APainter->setFont(AOption.font);
    APainter->setPen(AIndex.data(PivotGridModel::TrendArrowColorRole).value<QColor>());
    APainter->drawText(AOption.rect, Qt::AlignLeading | Qt::AlignTop | Qt::TextSingleLine, arrow);
    APainter->restore();
}
