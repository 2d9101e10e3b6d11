/*
 * Draws one text mark as a scene item whose box is centred on the item's origin. The constructor
 * sizes the box once from the text and font. Place moves the item to the layout's centre plus the
 * offset the user dragged, and itemChange records that offset only for moves Place did not make,
 * which FPlacing tells apart. With an anchor, the bounds also take in the anchor's point, and
 * paint draws the connector, then the frame, then the text over both.
 */
#include "ChartMark.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>

namespace {

const QColor FrameColor(0x80, 0x80, 0x80);

}  // namespace

TChartMark::TChartMark(QGraphicsItem* AParent, const QString& AText, const QFont& AFont, bool AFramed)
    : QGraphicsItem(AParent), FText(AText), FFont(AFont), FFramed(AFramed)
{
    const QFontMetricsF metrics(FFont);
    // Example: a framed text 30 wide in a font 14 high gets a 38 by 22 box, from (-19, -11) to
    // (19, 11).
    const qreal padding = FFramed ? 4 : 1;
    const QSizeF size(metrics.horizontalAdvance(FText) + 2 * padding, metrics.height() + 2 * padding);
    FBox = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    setZValue(100);
}

void TChartMark::Place(const QPointF& ACentre)
{
    // Example: after a drag of (5, -3), Place((100, 50)) puts the item at (105, 47) and keeps the
    // drag as it was.
    FPlacing = true;
    FOwnCentre = ACentre;
    setPos(ACentre + FDragged);
    FPlacing = false;
}

void TChartMark::Place(const QPointF& ACentre, const QPointF& AAnchor)
{
    // boundingRect depends on the anchor, so the scene must be told before it changes.
    prepareGeometryChange();
    FHasAnchor = true;
    FAnchor = AAnchor;
    Place(ACentre);
}

void TChartMark::SetDraggable(bool ADraggable)
{
    setFlag(ItemIsMovable, ADraggable);
    // Without this flag itemChange gets no position changes, and a drag would not be remembered.
    setFlag(ItemSendsGeometryChanges, ADraggable);
    setCursor(ADraggable ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

QPointF TChartMark::AnchorInItem() const
{
    return FAnchor - pos();
}

QRectF TChartMark::boundingRect() const
{
    QRectF bounds = FBox.adjusted(-1, -1, 1, 1);
    if (FHasAnchor)
        bounds |= QRectF(AnchorInItem(), QSizeF(0, 0)).adjusted(-1, -1, 1, 1);
    return bounds;
}

// Only the box catches the pointer, not the connector.
QPainterPath TChartMark::shape() const
{
    QPainterPath path;
    path.addRect(FBox);
    return path;
}

void TChartMark::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (FHasAnchor) {
        APainter->setPen(QPen(FrameColor, 1));
        const QPointF anchor = AnchorInItem();
        // From the anchor to the nearest point of the box's edge.
        const QPointF end(qBound(FBox.left(), anchor.x(), FBox.right()), qBound(FBox.top(), anchor.y(), FBox.bottom()));
        APainter->drawLine(anchor, end);
    }
    if (FFramed) {
        APainter->setPen(QPen(FrameColor, 1));
        APainter->setBrush(Qt::white);
        APainter->drawRect(FBox);
    }
    APainter->setPen(Qt::black);
    APainter->setFont(FFont);
    APainter->drawText(FBox, Qt::AlignCenter, FText);
}

QVariant TChartMark::itemChange(GraphicsItemChange AChange, const QVariant& AValue)
{
    // Moving the item moves the anchor relative to it, which changes the bounds.
    if (AChange == ItemPositionChange)
        prepareGeometryChange();
    if (AChange == ItemPositionHasChanged && !FPlacing)
        FDragged = pos() - FOwnCentre;
    return QGraphicsItem::itemChange(AChange, AValue);
}
