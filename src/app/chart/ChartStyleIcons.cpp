/*
 * Each icon function hands a drawing to Paint, which runs it on a transparent, antialiased 48 by
 * 48 pixmap and wraps the result in an icon. Polyline draws with a 4-pixel pen with round caps and
 * joins. Every picture uses the same two colours to tell its two series apart.
 */
#include "ChartStyleIcons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

const QColor CurrentColor(0x33, 0xB5, 0xE5);
const QColor BaseColor(0xAA, 0x66, 0xCC);

QIcon Paint(const std::function<void(QPainter&)>& ADraw)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    ADraw(painter);
    return QIcon(pixmap);
}

void Polyline(QPainter& APainter, const QColor& AColor, std::initializer_list<QPointF> APoints)
{
    APainter.setPen(QPen(AColor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    APainter.drawPolyline(std::data(APoints), int(APoints.size()));
}

}  // namespace

QIcon LineChartIcon()
{
    return Paint([](QPainter& APainter) {
        Polyline(APainter, CurrentColor, {{4, 40}, {16, 22}, {28, 30}, {44, 8}});
    });
}

QIcon CompareLinesIcon()
{
    return Paint([](QPainter& APainter) {
        Polyline(APainter, BaseColor, {{4, 40}, {16, 30}, {28, 36}, {44, 20}});
        Polyline(APainter, CurrentColor, {{4, 28}, {16, 14}, {28, 22}, {44, 6}});
    });
}

QIcon PieChartIcon()
{
    return Paint([](QPainter& APainter) {
        const QRectF bounds(4, 4, 40, 40);
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(CurrentColor);
        // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: the first
        // slice runs from 90 to 330 degrees and the second from 330 through 450, so together they
        // close the circle.
        APainter.drawPie(bounds, 90 * 16, 240 * 16);
        APainter.setBrush(BaseColor);
        APainter.drawPie(bounds, 330 * 16, 120 * 16);
    });
}

QIcon HistogramIcon()
{
    return Paint([](QPainter& APainter) {
        APainter.setPen(Qt::NoPen);
        // Each pair gives the base bar's height, then the current bar's; the pairs start at x 4,
        // 19 and 34, each bar 6 wide and standing on y 44.
        const int heights[][2] = {{20, 28}, {30, 22}, {14, 36}};
        for (int i = 0; i < 3; ++i) {
            const int x = 4 + i * 15;
            APainter.setBrush(BaseColor);
            APainter.drawRect(QRectF(x, 44 - heights[i][0], 6, heights[i][0]));
            APainter.setBrush(CurrentColor);
            APainter.drawRect(QRectF(x + 6, 44 - heights[i][1], 6, heights[i][1]));
        }
    });
}
