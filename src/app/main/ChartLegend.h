#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QStringList>

#include <vector>

// One line of the legend: the colour of its series or point and its texts, one per column.
struct TLegendEntry {
    QColor Color;
    QStringList Columns;
};

// The chart's legend, drawn without frame or shadow to the right of the plot: a colour box
// and the entry's texts in columns (numbers right-aligned). Entries that do not fit the
// height given are left out.
class TChartLegend : public QGraphicsItem {
public:
    explicit TChartLegend(QGraphicsItem* AParent);

    // AAlignRight says per column whether its texts are right-aligned.
    void SetEntries(std::vector<TLegendEntry> AEntries, std::vector<bool> AAlignRight);
    const std::vector<TLegendEntry>& Entries() const { return FEntries; }
    // Lays the entries out within AMaxSize; answers the size taken.
    QSizeF Arrange(const QSizeF& AMaxSize);
    int ShownCount() const { return FShown; }

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

private:
    std::vector<TLegendEntry> FEntries;
    std::vector<bool> FAlignRight;
    std::vector<qreal> FColumnWidths;
    QFont FFont;
    QSizeF FSize;
    int FShown = 0;
};
