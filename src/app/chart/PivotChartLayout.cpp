// The chart's layout: title, legend and plot, and the marks and names placed on the plot.
#include "PivotChart.h"

#include "ChartLabelRow.h"
#include "ChartLegend.h"
#include "ChartMark.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <algorithm>
#include <cmath>

// The title stands at the top left, the legend at the right; the plot takes the rest.
void TPivotChart::Relayout()
{
    const QRectF area = FChart->rect();
    FTitle->setPos(area.left() + Padding, area.top() + Padding / 2);
    const qreal top = FTitleText.isEmpty() ? Padding : FTitle->boundingRect().height() + Padding;
    qreal right = Padding;
    if (FLegendVisible) {
        // The legend leaves the plot and its left axis room enough: Qt squeezes the axis'
        // labels to "…" once they take more than two fifths of what the margins leave.
        const qreal width = std::min(area.width() * 0.4, area.width() - 2 * Padding - MinPlotWidth);
        const QSizeF room(std::max<qreal>(0, width), std::max<qreal>(0, area.height() - top - Padding));
        const QSizeF size = FLegend->Arrange(room);
        FLegend->setPos(area.right() - size.width() - Padding, top + (room.height() - size.height()) / 2);
        if (!size.isEmpty())
            right = size.width() + 2 * Padding;
    }
    const qreal labelsMaxHeight = area.height() * 0.4;
    const qreal bottom = Padding + std::max(FLineLabels->Arrange(labelsMaxHeight), FCategoryLabels->Arrange(labelsMaxHeight));
    const QMargins margins(int(Padding), int(std::ceil(top)), int(std::ceil(right)), int(std::ceil(bottom)));
    if (FChart->margins() != margins)
        FChart->setMargins(margins);
    FitLeftAxis();
}

void TPivotChart::PlaceMarks()
{
    const QRectF plot = FChart->plotArea();
    if (plot.isEmpty())
        return;
    PlaceLabels(plot);
    PlaceBarMarks();
    PlacePieMarks(plot);
}

// The labels may reach from the chart's left edge, under the left axis, to the legend.
void TPivotChart::PlaceLabels(const QRectF& APlot)
{
    const qreal left = FChart->rect().left() + Padding;
    const qreal right = APlot.right() + Padding;
    FLineLabels->Place([this](double APosition) { return FChart->mapToPosition(QPointF(APosition, 0), FSeries4).x(); },
                       APlot.bottom(), left, right);
    FCategoryLabels->Place([this](double AIndex) { return FChart->mapToPosition(QPointF(AIndex, 0), FBars).x(); },
                           APlot.bottom(), left, right);
}

// Each mark above its bar (below a negative one), from left to right.
void TPivotChart::PlaceBarMarks()
{
    const std::pair<QBarSet*, const std::vector<TChartMark*>*> sets[] = {{FSeries1, &FBaseMarks},
                                                                         {FSeries3, &FCurrentMarks}};
    for (int j = 0; j < 2; ++j) {
        const auto& [set, marks] = sets[j];
        for (std::size_t k = 0; k < marks->size() && int(k) < set->count(); ++k) {
            const double value = set->at(int(k));
            const qreal x = qreal(k) - BarWidth / 2 + (j + 0.5) * BarWidth / 2;
            const QPointF top = FChart->mapToPosition(QPointF(x, value), FBars);
            const qreal shift = (*marks)[k]->BoxSize().height() / 2 + 2;
            (*marks)[k]->Place(QPointF(top.x(), value >= 0 ? top.y() - shift : top.y() + shift));
        }
    }
    std::vector<TChartMark*> marks(FBaseMarks);
    marks.insert(marks.end(), FCurrentMarks.begin(), FCurrentMarks.end());
    std::sort(marks.begin(), marks.end(), [](const TChartMark* A, const TChartMark* B) { return A->x() < B->x(); });
    HideOverlappingMarks(marks);
}

QRectF TPivotChart::MarksRoom() const
{
    const QRectF area = FChart->rect();
    const qreal top = FTitleText.isEmpty() ? area.top() : FTitle->y() + FTitle->boundingRect().height();
    QRectF room(QPointF(area.left() + Padding / 2, top), QPointF(area.right() - Padding / 2, area.bottom() - Padding / 2));
    if (FLegendVisible && !FLegend->boundingRect().isEmpty())
        room.setRight(FLegend->x() - Padding / 2);
    return room;
}

// Each mark outside its slice, joined to the slice's edge, and within the chart: where the
// plot leaves the marks too little room around the pie, the pie is made smaller (down to half
// its size), and a mark that would still reach past the chart's edge or into the legend moves
// inside. The pie's geometry as Qt lays it out: centred in the plot, its size a share of the
// plot's smaller side. A slice without a size has no edge to point at: its mark stays hidden
// (the legend lists the slice).
void TPivotChart::PlacePieMarks(const QRectF& APlot)
{
    constexpr qreal MarkDistance = 14;
    const QPointF centre = APlot.center();
    const QRectF room = MarksRoom();
    QSizeF largest;
    for (const TChartMark* mark : FPieMarks)
        largest = largest.expandedTo(mark->BoxSize());
    const qreal side = std::min(APlot.width(), APlot.height());
    const qreal roomRadius =
        std::min(std::min(centre.x() - room.left(), room.right() - centre.x()) - largest.width(),
                 std::min(centre.y() - room.top(), room.bottom() - centre.y()) - largest.height())
        - MarkDistance;
    const qreal radius = std::clamp(roomRadius, side * PieSize / 4, side * PieSize / 2);
    if (side > 0)
        FSeries2->setPieSize(2 * radius / side);
    const QList<QPieSlice*> slices = FSeries2->slices();
    std::vector<TChartMark*> placed;
    for (qsizetype k = 0; k < slices.size() && std::size_t(k) < FPieMarks.size(); ++k) {
        TChartMark* mark = FPieMarks[std::size_t(k)];
        if (slices[k]->value() == 0) {
            mark->setVisible(false);
            continue;
        }
        const qreal angle = qDegreesToRadians(slices[k]->startAngle() + slices[k]->angleSpan() / 2);
        const QPointF direction(std::sin(angle), -std::cos(angle));
        const QSizeF box = mark->BoxSize();
        const QPointF anchor = centre + direction * radius;
        const QPointF outside = centre + direction * (radius + MarkDistance)
                                + QPointF(direction.x() * box.width() / 2, direction.y() * box.height() / 2);
        // Where the room is smaller than the box, its left and top edges stay in.
        const QPointF boxCentre(std::max(room.left() + box.width() / 2, std::min(outside.x(), room.right() - box.width() / 2)),
                                std::max(room.top() + box.height() / 2, std::min(outside.y(), room.bottom() - box.height() / 2)));
        mark->Place(boxCentre, anchor);
        placed.push_back(mark);
    }
    HideOverlappingMarks(placed);
}

void TPivotChart::HideOverlappingMarks(const std::vector<TChartMark*>& AMarks)
{
    std::vector<QRectF> shown;
    for (TChartMark* mark : AMarks) {
        const QRectF box = mark->Box();
        const bool covers = std::any_of(shown.begin(), shown.end(), [&](const QRectF& AShown) { return AShown.intersects(box); });
        mark->setVisible(!covers);
        if (!covers)
            shown.push_back(box);
    }
}
