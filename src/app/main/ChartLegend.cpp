/*
 * Lays out and paints the chart legend as a scene item. SetEntries stores the rows and the
 * per-column alignment and drops any earlier layout. Arrange then works out how many whole rows
 * fit the height and how wide each text column must be. paint draws those rows using the stored
 * widths. boundingRect answers the size Arrange settled, so after SetEntries the item is empty and
 * paints no row until Arrange runs. Arrange and paint work out the row height the same way from
 * the same font, so the drawn rows match the measured ones.
 */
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
    // The bounding rect is about to shrink to nothing, which the scene must be told before FSize
    // changes.
    prepareGeometryChange();
    FEntries = std::move(AEntries);
    FAlignRight = std::move(AAlignRight);
    // No row shows until the next Arrange, because the old column widths belong to the old
    // entries.
    FSize = {};
    FShown = 0;
    update();
}

QSizeF TChartLegend::Arrange(const QSizeF& AMaxSize)
{
    prepareGeometryChange();
    const QFontMetricsF metrics(FFont);
    // A row is as tall as the taller of a text line and the colour box, plus 4 pixels.
    const qreal rowHeight = std::max(metrics.height(), BoxSize) + 4;
    // Only whole rows count: 100 pixels of height with 20-pixel rows shows 5 entries. A negative
    // height shows none, and never more rows show than there are entries.
    FShown = int(std::min<qreal>(qreal(FEntries.size()), std::max<qreal>(0, AMaxSize.height() / rowHeight)));
    FColumnWidths.clear();
    for (int row = 0; row < FShown; ++row) {
        const QStringList& columns = FEntries[std::size_t(row)].Columns;
        // Entries may have different column counts, so the widths grow to the largest count among
        // the shown rows, and each new width starts at zero.
        if (FColumnWidths.size() < std::size_t(columns.size()))
            FColumnWidths.resize(std::size_t(columns.size()), 0);
        for (qsizetype c = 0; c < columns.size(); ++c)
            FColumnWidths[std::size_t(c)] =
                std::max(FColumnWidths[std::size_t(c)], metrics.horizontalAdvance(columns[c]));
    }
    // With column widths 40 and 60 the legend is 12 + 8 + (40 + 8) + (60 + 8) = 136 wide.
    qreal width = BoxSize + Gap;
    for (qreal column : FColumnWidths)
        width += column + Gap;
    // The width is capped at the room given, and paint's clip then cuts off whatever is wider.
    FSize = QSizeF(std::min(width, AMaxSize.width()), FShown * rowHeight);
    update();
    return FSize;
}

QRectF TChartLegend::boundingRect() const
{
    return QRectF(QPointF(0, 0), FSize);
}

void TChartLegend::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QFontMetricsF metrics(FFont);
    const qreal rowHeight = std::max(metrics.height(), BoxSize) + 4;
    APainter->setFont(FFont);
    APainter->setClipRect(boundingRect());
    for (int row = 0; row < FShown; ++row) {
        const TLegendEntry& entry = FEntries[std::size_t(row)];
        const qreal top = row * rowHeight;
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(entry.Color);
        // The box is centred vertically within its row.
        APainter->drawRect(QRectF(0, top + (rowHeight - BoxSize) / 2, BoxSize, BoxSize));
        APainter->setPen(Qt::black);
        qreal x = BoxSize + Gap;
        for (qsizetype c = 0; c < entry.Columns.size(); ++c) {
            // Each column of a shown entry has a width, because Arrange sized FColumnWidths from
            // these same rows.
            const qreal width = FColumnWidths[std::size_t(c)];
            // A column past the end of the AAlignRight list is left-aligned.
            const bool right = std::size_t(c) < FAlignRight.size() && FAlignRight[std::size_t(c)];
            APainter->drawText(QRectF(x, top, width, rowHeight),
                               (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, entry.Columns[c]);
            x += width + Gap;
        }
    }
}
