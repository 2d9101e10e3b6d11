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
// height given are left out, and a last line says how many; a first column too wide for the
// width given is shortened with "…", and where even that leaves no room for its texts the
// legend shows nothing.
class TChartLegend : public QGraphicsItem {
public:
    explicit TChartLegend(QGraphicsItem* AParent);

    // The line under the entries shown when some are left out: "%1" stands for their number.
    static QString DefaultMoreText() { return QStringLiteral("%1 more not shown"); }
    void SetMoreText(const QString& AText) { FMoreText = AText; }
    // AAlignRight says per column whether its texts are right-aligned.
    void SetEntries(std::vector<TLegendEntry> AEntries, std::vector<bool> AAlignRight);
    const std::vector<TLegendEntry>& Entries() const { return FEntries; }
    // Lays the entries out within AMaxSize; answers the size taken.
    QSizeF Arrange(const QSizeF& AMaxSize);
    int ShownCount() const { return FShown; }
    // The last line, when entries are left out; empty otherwise.
    QString MoreLine() const;

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

private:
    qreal RowHeight() const;
    // Lets the first column give way until the columns fit AMaxWidth; false when it cannot.
    bool FitColumns(qreal AMaxWidth);

    std::vector<TLegendEntry> FEntries;
    std::vector<bool> FAlignRight;
    std::vector<qreal> FColumnWidths;
    QFont FFont;
    QSizeF FSize;
    int FShown = 0;
    bool FHasMoreLine = false;
    QString FMoreText = DefaultMoreText();
};
