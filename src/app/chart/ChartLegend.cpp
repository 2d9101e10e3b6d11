#include "ChartLegend.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal BoxSize = 12;
constexpr qreal Gap = 8;

}  // namespace

TChartLegend::TChartLegend(QGraphicsItem* AParent) : QGraphicsItem(AParent)
{
    FFont.setPixelSize(14);
    setZValue(90);
}

void TChartLegend::SetEntries(std::vector<TLegendEntry> AEntries, std::vector<bool> AAlignRight)
{
    prepareGeometryChange();
    FEntries = std::move(AEntries);
    FAlignRight = std::move(AAlignRight);
    FSize = {};
    FShown = 0;
    FHasMoreLine = false;
    update();
}

qreal TChartLegend::RowHeight() const
{
    return std::max(QFontMetricsF(FFont).height(), BoxSize) + 4;
}

QString TChartLegend::MoreLine() const
{
    return FHasMoreLine ? FMoreText.arg(qsizetype(FEntries.size()) - FShown) : QString();
}

QSizeF TChartLegend::Arrange(const QSizeF& AMaxSize)
{
    prepareGeometryChange();
    const QFontMetricsF metrics(FFont);
    const int rows = int(std::max<qreal>(0, AMaxSize.height() / RowHeight()));
    const int count = int(FEntries.size());
    FShown = count <= rows ? count : std::max(rows - 1, 0);
    FHasMoreLine = FShown < count && rows > 0;
    FColumnWidths.clear();
    for (int row = 0; row < FShown; ++row) {
        const QStringList& columns = FEntries[std::size_t(row)].Columns;
        if (FColumnWidths.size() < std::size_t(columns.size()))
            FColumnWidths.resize(std::size_t(columns.size()), 0);
        for (qsizetype c = 0; c < columns.size(); ++c)
            FColumnWidths[std::size_t(c)] =
                std::max(FColumnWidths[std::size_t(c)], metrics.horizontalAdvance(columns[c]));
    }
    if (!FitColumns(AMaxSize.width())) {
        FShown = 0;
        FHasMoreLine = false;
    }
    qreal width = FShown > 0 ? BoxSize + Gap : 0;
    for (qreal column : FColumnWidths)
        width += column + Gap;
    if (FHasMoreLine)
        width = std::max(width, BoxSize + Gap + metrics.horizontalAdvance(MoreLine()));
    FSize = QSizeF(std::min(width, AMaxSize.width()), (FShown + (FHasMoreLine ? 1 : 0)) * RowHeight());
    update();
    return FSize;
}

bool TChartLegend::FitColumns(qreal AMaxWidth)
{
    if (FColumnWidths.empty())
        return true;
    qreal width = BoxSize + Gap;
    for (qreal column : FColumnWidths)
        width += column + Gap;
    if (width <= AMaxWidth)
        return true;
    // A name is still told by its first few letters.
    const qreal least = QFontMetricsF(FFont).averageCharWidth() * 4;
    FColumnWidths.front() -= width - AMaxWidth;
    return FColumnWidths.front() >= least;
}

QRectF TChartLegend::boundingRect() const
{
    return QRectF(QPointF(0, 0), FSize);
}

void TChartLegend::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QFontMetricsF metrics(FFont);
    const qreal rowHeight = RowHeight();
    APainter->setFont(FFont);
    APainter->setClipRect(boundingRect());
    for (int row = 0; row < FShown; ++row) {
        const TLegendEntry& entry = FEntries[std::size_t(row)];
        const qreal top = row * rowHeight;
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(entry.Color);
        APainter->drawRect(QRectF(0, top + (rowHeight - BoxSize) / 2, BoxSize, BoxSize));
        APainter->setPen(Qt::black);
        qreal x = BoxSize + Gap;
        for (qsizetype c = 0; c < entry.Columns.size(); ++c) {
            const qreal width = FColumnWidths[std::size_t(c)];
            const bool right = std::size_t(c) < FAlignRight.size() && FAlignRight[std::size_t(c)];
            APainter->drawText(QRectF(x, top, width, rowHeight), (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                               metrics.elidedText(entry.Columns[c], Qt::ElideRight, width));
            x += width + Gap;
        }
    }
    if (FHasMoreLine) {
        APainter->setPen(Qt::black);
        const qreal x = BoxSize + Gap;
        const qreal width = FSize.width() - x;
        APainter->drawText(QRectF(x, FShown * rowHeight, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(MoreLine(), Qt::ElideRight, width));
    }
}
