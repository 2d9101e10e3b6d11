#include "ChartLegend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr qreal BoxSize = 12;
constexpr qreal Gap = 8;
// Room above and below the lines of a row.
constexpr qreal RowPadding = 4;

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
    FNameLines.clear();
    FMoreLines.clear();
    FSize = {};
    FShown = 0;
    update();
}

qreal TChartLegend::LineHeight() const
{
    return QFontMetricsF(FFont).height();
}

qreal TChartLegend::RowHeight(int AEntry) const
{
    const qsizetype lines = std::max<qsizetype>(FNameLines[std::size_t(AEntry)].size(), 1) + (FStacked ? 1 : 0);
    return std::max(LineHeight() * qreal(lines), BoxSize) + RowPadding;
}

qreal TChartLegend::ValuesWidth() const
{
    qreal width = 0;
    for (std::size_t c = 1; c < FColumnWidths.size(); ++c)
        width += FColumnWidths[c] + (c > 1 ? Gap : 0);
    return width;
}

QString TChartLegend::MoreLine() const
{
    return FMoreLines.isEmpty() ? QString() : FMoreText.arg(qsizetype(FEntries.size()) - FShown);
}

QStringList TChartLegend::BreakLines(const QString& AText, qreal AWidth) const
{
    QTextLayout layout(AText, FFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(AWidth);
        lines << AText.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // The blanks at which a text breaks stay at the ends of its lines, unseen. A no-break
    // space is no such blank: it belongs to the text (French sets one before a colon).
    if (lines.size() > 1)
        for (QString& line : lines) {
            while (line.startsWith(u' '))
                line.remove(0, 1);
            while (line.endsWith(u' '))
                line.chop(1);
        }
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

QSizeF TChartLegend::Arrange(const QSizeF& AMaxSize)
{
    prepareGeometryChange();
    FNameLines.clear();
    FMoreLines.clear();
    FShown = 0;
    FSize = {};
    const int count = int(FEntries.size());
    if (count == 0 || !FitColumns(AMaxSize.width())) {
        update();
        return FSize;
    }
    for (const TLegendEntry& entry : FEntries)
        FNameLines.push_back(BreakLines(entry.Columns.value(0), FColumnWidths.front()));
    qreal width = BoxSize + Gap;
    if (FStacked) {
        width += std::max(FColumnWidths.front(), ValuesWidth());
    } else {
        for (qreal column : FColumnWidths)
            width += column + Gap;
    }

    qreal height = 0;
    while (FShown < count && height + RowHeight(FShown) <= AMaxSize.height())
        height += RowHeight(FShown++);
    if (FShown < count) {
        // The last line takes the place of as many entries as it needs.
        for (;;) {
            // It stands under the names, or from the legend's left edge where a word of it
            // would not fit there.
            const QString more = FMoreText.arg(count - FShown);
            FMoreIndent = BoxSize + Gap;
            FMoreLines = BreakLines(more, std::max<qreal>(AMaxSize.width() - FMoreIndent, 0));
            if (FMoreLines.join(u' ') != more) {
                FMoreIndent = 0;
                FMoreLines = BreakLines(more, AMaxSize.width());
            }
            const qreal moreHeight = qreal(FMoreLines.size()) * LineHeight() + RowPadding;
            if (height + moreHeight <= AMaxSize.height()) {
                height += moreHeight;
                break;
            }
            if (FShown == 0) {
                FMoreLines.clear();
                break;
            }
            height -= RowHeight(--FShown);
        }
        const QFontMetricsF metrics(FFont);
        for (const QString& line : std::as_const(FMoreLines))
            width = std::max(width, FMoreIndent + metrics.horizontalAdvance(line));
    }
    FSize = QSizeF(std::min(width, AMaxSize.width()), height);
    update();
    return FSize;
}

bool TChartLegend::FitColumns(qreal AMaxWidth)
{
    const QFontMetricsF metrics(FFont);
    FColumnWidths.clear();
    for (const TLegendEntry& entry : FEntries) {
        if (FColumnWidths.size() < std::size_t(entry.Columns.size()))
            FColumnWidths.resize(std::size_t(entry.Columns.size()), 0);
        for (qsizetype c = 0; c < entry.Columns.size(); ++c)
            FColumnWidths[std::size_t(c)] = std::max(FColumnWidths[std::size_t(c)], metrics.horizontalAdvance(entry.Columns[c]));
    }
    if (FColumnWidths.empty())
        FColumnWidths.push_back(0);
    FStacked = false;
    qreal width = BoxSize + Gap;
    for (qreal column : FColumnWidths)
        width += column + Gap;
    if (width <= AMaxWidth)
        return true;
    // A name is still told by a few letters a line.
    const qreal least = metrics.averageCharWidth() * 4;
    const qreal names = FColumnWidths.front();
    FColumnWidths.front() -= width - AMaxWidth;
    if (FColumnWidths.front() >= least || FColumnWidths.size() < 2)
        return FColumnWidths.front() >= least;
    // Too narrow for the names beside the values: each entry's values move to a line of their
    // own under its name; too narrow for the values even so, the names stand alone (the marks
    // tip still tells each value).
    const qreal room = AMaxWidth - BoxSize - Gap;
    FColumnWidths.front() = std::min(names, room);
    FStacked = room >= ValuesWidth();
    if (!FStacked)
        FColumnWidths.resize(1);
    return room >= least;
}

QRectF TChartLegend::boundingRect() const
{
    return QRectF(QPointF(0, 0), FSize);
}

void TChartLegend::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const qreal lineHeight = LineHeight();
    APainter->setFont(FFont);
    APainter->setClipRect(boundingRect());
    const auto drawLines = [&](const QStringList& ALines, qreal AX, qreal ATop, qreal AWidth, bool ARight) {
        for (qsizetype line = 0; line < ALines.size(); ++line)
            APainter->drawText(QRectF(AX, ATop + qreal(line) * lineHeight, AWidth, lineHeight),
                               (ARight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, ALines[line]);
    };
    qreal top = 0;
    for (int row = 0; row < FShown; ++row) {
        const TLegendEntry& entry = FEntries[std::size_t(row)];
        const qreal textTop = top + RowPadding / 2;
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(entry.Color);
        APainter->drawRect(QRectF(0, textTop + (lineHeight - BoxSize) / 2, BoxSize, BoxSize));
        APainter->setPen(Qt::black);
        const QStringList& names = FNameLines[std::size_t(row)];
        // The names take their lines; the values stand beside the first, or at the right of
        // a line of their own under them.
        qreal x = BoxSize + Gap;
        qreal valuesTop = textTop;
        if (FStacked) {
            drawLines(names, x, textTop, FColumnWidths.front(), false);
            x = FSize.width() - ValuesWidth();
            valuesTop += qreal(names.size()) * lineHeight;
        }
        for (qsizetype c = FStacked ? 1 : 0; c < entry.Columns.size() && std::size_t(c) < FColumnWidths.size(); ++c) {
            const qreal width = FColumnWidths[std::size_t(c)];
            const bool right = std::size_t(c) < FAlignRight.size() && FAlignRight[std::size_t(c)];
            drawLines(c == 0 ? names : QStringList{entry.Columns[c]}, x, valuesTop, width, right);
            x += width + Gap;
        }
        top += RowHeight(row);
    }
    APainter->setPen(Qt::black);
    drawLines(FMoreLines, FMoreIndent, top + RowPadding / 2, FSize.width() - FMoreIndent, false);
}
