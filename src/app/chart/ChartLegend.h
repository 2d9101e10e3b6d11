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
// and the entry's texts in columns (numbers right-aligned). No text is cut: the columns after
// the first (values) take their longest text's width, and a first column (names) too wide for
// the width given breaks its texts into lines; where the values leave the names too little
// room beside them, they move to a line of their own under each name, and where they do not
// fit the width given at all, the names stand alone. Entries that do not fit the height given
// are left out, and a last line, broken into lines the same way, says how many; where the
// names do not fit, the legend shows nothing.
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
    // The lines in which the first text of a shown entry, or the last line, is drawn.
    QStringList NameLines(int AEntry) const { return FNameLines.at(std::size_t(AEntry)); }
    QStringList MoreLines() const { return FMoreLines; }
    const QFont& Font() const { return FFont; }
    // The width of a column of texts as laid out.
    qreal ColumnWidth(int AColumn) const { return FColumnWidths.at(std::size_t(AColumn)); }

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

private:
    qreal LineHeight() const;
    // The row of an entry: its name's lines (and its values' line), each a line high, with
    // room around.
    qreal RowHeight(int AEntry) const;
    // The width of the columns after the first, side by side.
    qreal ValuesWidth() const;
    // AText broken into lines no wider than AWidth, between words where it can.
    QStringList BreakLines(const QString& AText, qreal AWidth) const;
    // Widens the columns to their texts; the first takes what the others leave of AMaxWidth.
    // False when that is too little to read a name by.
    bool FitColumns(qreal AMaxWidth);

    std::vector<TLegendEntry> FEntries;
    std::vector<bool> FAlignRight;
    std::vector<qreal> FColumnWidths;
    std::vector<QStringList> FNameLines;
    QStringList FMoreLines;
    qreal FMoreIndent = 0;
    // Each entry's values on a line under its name.
    bool FStacked = false;
    QFont FFont;
    QSizeF FSize;
    int FShown = 0;
    QString FMoreText = DefaultMoreText();
};
