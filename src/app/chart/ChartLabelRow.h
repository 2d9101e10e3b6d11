#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QGraphicsSimpleTextItem;

// One label under the plot at its place on the axis.
struct TAxisLabel {
    double Position = 0;
    QString Text;
};
using TAxisLabelSet = std::vector<TAxisLabel>;

// The labels under the chart's plot: a date at its bar, a point's own label, a cluster's name
// under its bars. The chart draws them itself, because an axis of Qt Charts shortens labels
// to "…" by its own reckoning of their room. The caller offers candidate sets of labels,
// densest first; the row shows the densest set whose labels are drawn whole, keep apart by
// the separation (a share of the labels' size, in percent) and stay within the room given,
// and chooses again whenever the plot changes. Upright labels stand centred under their
// place, pushed inwards at the ends of the room; turned labels end under their place and are
// shortened with "…" where the room below or beside the plot cannot hold them.
class TLabelRow : public QGraphicsItem {
public:
    TLabelRow(QGraphicsItem* AParent, const QFont& AFont);

    void SetSets(std::vector<TAxisLabelSet> ASets);
    void Clear() { SetSets({}); }
    // Counter-clockwise, in degrees; 0 stands the labels upright.
    void SetAngle(int ADegrees);
    int Angle() const { return FAngle; }
    void SetSeparation(int APercent) { FSeparation = APercent; }
    int Separation() const { return FSeparation; }

    // The height the labels take under the plot, turned labels at most AMaxHeight.
    qreal Arrange(qreal AMaxHeight);
    // Shows the densest set that fits: each label at AMapX of its position, under
    // APlotBottom, whole between ALeft and ARight. Shows none when not even one fits.
    void Place(const std::function<qreal(double)>& AMapX, qreal APlotBottom, qreal ALeft, qreal ARight);
    // The texts shown, in axis order.
    const QStringList& ShownLabels() const { return FShownLabels; }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    // A label as it would stand: its text (maybe shortened), its place and its extent
    // along the axis.
    struct TPlaced {
        QString Text;
        qreal Anchor = 0;
        qreal Left = 0;
        qreal Right = 0;
    };
    bool Turned() const { return FAngle != 0; }
    // The distance from the plot's bottom to the labels' tops.
    qreal Gap() const;
    // The set laid out for the plot; false when a label of it cannot stand whole there.
    bool Lay(const TAxisLabelSet& ASet, const std::function<qreal(double)>& AMapX, qreal ALeft, qreal ARight,
             std::vector<TPlaced>& APlaced) const;
    bool KeepApart(const std::vector<TPlaced>& APlaced) const;
    void Show(const std::vector<TPlaced>& APlaced, qreal APlotBottom);

    QFont FFont;
    std::vector<TAxisLabelSet> FSets;
    int FAngle = 0;
    int FSeparation = 10;
    // The longest a turned label may be, from the height it may take.
    qreal FMaxTurnedWidth = 1e6;
    std::vector<QGraphicsSimpleTextItem*> FItems;
    QStringList FShownLabels;
};

// Texts made unique by invisible marks, for axes whose labels must differ (two clusters whose
// names share their first 29 characters still get one category each).
QStringList UniqueLabels(const QStringList& ALabels);
// A text without the marks UniqueLabels added.
QString VisibleLabel(QString ALabel);
