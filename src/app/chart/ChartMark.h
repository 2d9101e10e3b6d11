#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QString>

// The text of one point drawn on the chart: a bar's short value above the bar, or a pie
// slice's percentage in a framed box outside the slice with a connector to the slice's edge.
// A draggable mark keeps where the user dragged it relative to its own place when the chart
// is laid out again.
class TChartMark : public QGraphicsItem {
public:
    TChartMark(QGraphicsItem* AParent, const QString& AText, const QFont& AFont, bool AFramed);

    const QString& Text() const { return FText; }
    // The box's centre at its own place (plus the user's drag); with a connector, the
    // connector runs from AAnchor to the box.
    void Place(const QPointF& ACentre);
    void Place(const QPointF& ACentre, const QPointF& AAnchor);
    void SetDraggable(bool ADraggable);
    QSizeF BoxSize() const { return FBox.size(); }
    // The box in the parent's coordinates.
    QRectF Box() const { return FBox.translated(pos()); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

protected:
    QVariant itemChange(GraphicsItemChange AChange, const QVariant& AValue) override;

private:
    QPointF AnchorInItem() const;

    QString FText;
    QFont FFont;
    bool FFramed;
    bool FHasAnchor = false;
    bool FPlacing = false;
    QRectF FBox;
    QPointF FAnchor;
    QPointF FOwnCentre;
    QPointF FDragged;
};
