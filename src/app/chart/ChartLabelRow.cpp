#include "ChartLabelRow.h"

#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const QChar UniqueMark(0x200B);  // zero-width space

}  // namespace

QStringList UniqueLabels(const QStringList& ALabels)
{
    QStringList labels;
    QSet<QString> seen;
    for (QString label : ALabels) {
        while (seen.contains(label))
            label += UniqueMark;
        seen.insert(label);
        labels << label;
    }
    return labels;
}

QString VisibleLabel(QString ALabel)
{
    return ALabel.remove(UniqueMark);
}

TLabelRow::TLabelRow(QGraphicsItem* AParent, const QFont& AFont) : QGraphicsItem(AParent), FFont(AFont)
{
    setZValue(100);
}

void TLabelRow::SetSets(std::vector<TAxisLabelSet> ASets)
{
    FSets = std::move(ASets);
    std::erase_if(FSets, [](const TAxisLabelSet& ASet) { return ASet.empty(); });
    Show({}, 0);
}

void TLabelRow::SetAngle(int ADegrees)
{
    FAngle = ADegrees;
}

qreal TLabelRow::Gap() const
{
    // The labels keep clear of the left axis' lowest label, which is centred on the plot's
    // bottom in a line a little higher than its font (a turned label's top is its end).
    return QFontMetricsF(FFont).height() * 3 / 4 + 2;
}

qreal TLabelRow::Arrange(qreal AMaxHeight)
{
    if (FSets.empty())
        return 0;
    const QFontMetricsF metrics(FFont);
    if (!Turned())
        return Gap() + metrics.height();
    const qreal angle = qDegreesToRadians(qreal(FAngle));
    const qreal across = metrics.height() * std::abs(std::cos(angle));
    const qreal along = std::abs(std::sin(angle));
    FMaxTurnedWidth = std::max<qreal>(0, (AMaxHeight - Gap() - across) / along);
    qreal widest = 0;
    for (const TAxisLabelSet& set : FSets)
        for (const TAxisLabel& label : set)
            widest = std::max(widest, metrics.horizontalAdvance(label.Text));
    return Gap() + std::min(widest, FMaxTurnedWidth) * along + across;
}

bool TLabelRow::Lay(const TAxisLabelSet& ASet, const std::function<qreal(double)>& AMapX, qreal ALeft, qreal ARight,
                    std::vector<TPlaced>& APlaced) const
{
    const QFontMetricsF metrics(FFont);
    const qreal angle = qDegreesToRadians(qreal(FAngle));
    const qreal cosine = std::abs(std::cos(angle));
    const qreal sine = std::abs(std::sin(angle));
    APlaced.clear();
    for (const TAxisLabel& label : ASet) {
        const qreal x = AMapX(label.Position);
        TPlaced placed{label.Text, x, 0, 0};
        if (Turned()) {
            const qreal room = cosine > 0.01 ? std::min(FMaxTurnedWidth, (x - ALeft) / cosine) : FMaxTurnedWidth;
            placed.Text = metrics.elidedText(label.Text, Qt::ElideRight, std::max<qreal>(0, room));
            if (placed.Text.isEmpty() || x + metrics.height() * sine > ARight)
                return false;
            placed.Left = x - metrics.horizontalAdvance(placed.Text) * cosine;
            placed.Right = x + metrics.height() * sine;
        } else {
            const qreal width = metrics.horizontalAdvance(label.Text);
            if (width > ARight - ALeft)
                return false;
            placed.Left = std::clamp(x - width / 2, ALeft, ARight - width);
            placed.Right = placed.Left + width;
        }
        APlaced.push_back(placed);
    }
    return true;
}

bool TLabelRow::KeepApart(const std::vector<TPlaced>& APlaced) const
{
    const QFontMetricsF metrics(FFont);
    const qreal spacing = FSeparation / 100.0;
    const qreal sine = std::abs(std::sin(qDegreesToRadians(qreal(FAngle))));
    for (std::size_t i = 1; i < APlaced.size(); ++i) {
        const TPlaced& before = APlaced[i - 1];
        const TPlaced& label = APlaced[i];
        if (Turned()) {
            // Turned labels are parallel: their distance across is that of their places
            // along the axis, turned.
            if ((label.Anchor - before.Anchor) * sine < metrics.height() * (1 + spacing))
                return false;
        } else {
            const qreal meanWidth = (before.Right - before.Left + label.Right - label.Left) / 2;
            const qreal gap = std::max(metrics.horizontalAdvance(u' '), meanWidth * spacing);
            if (label.Left < before.Right + gap)
                return false;
        }
    }
    return true;
}

void TLabelRow::Place(const std::function<qreal(double)>& AMapX, qreal APlotBottom, qreal ALeft, qreal ARight)
{
    std::vector<TPlaced> placed;
    for (const TAxisLabelSet& set : FSets) {
        if (Lay(set, AMapX, ALeft, ARight, placed) && KeepApart(placed)) {
            Show(placed, APlotBottom);
            return;
        }
    }
    Show({}, APlotBottom);
}

void TLabelRow::Show(const std::vector<TPlaced>& APlaced, qreal APlotBottom)
{
    while (FItems.size() < APlaced.size()) {
        auto* item = new QGraphicsSimpleTextItem(this);
        item->setFont(FFont);
        FItems.push_back(item);
    }
    FShownLabels.clear();
    const qreal top = APlotBottom + Gap();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        QGraphicsSimpleTextItem* item = FItems[i];
        item->setVisible(i < APlaced.size());
        if (i >= APlaced.size())
            continue;
        const TPlaced& label = APlaced[i];
        item->setText(label.Text);
        FShownLabels << label.Text;
        if (Turned()) {
            // The label's end, the origin of its turn, stands at its place.
            const qreal width = QFontMetricsF(FFont).horizontalAdvance(label.Text);
            item->setTransformOriginPoint(width, 0);
            item->setRotation(-FAngle);
            item->setPos(label.Anchor - width, top);
        } else {
            item->setRotation(0);
            item->setPos(label.Left, top);
        }
    }
}
