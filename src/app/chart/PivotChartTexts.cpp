// The chart's texts of values, its legend's lines and its marks tip.
#include "PivotChart.h"

#include "ChartLabelRow.h"
#include "ChartLegend.h"
#include "Conversions.h"
#include "LiteralText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>

#include <algorithm>

// The number is formatted with 18 significant digits and ADigits decimals, then any trailing zeros
// after the last decimal separator are cut, and the separator too when no decimals stay: with "."
// as separator, "2.500" becomes "2.5" and "3.000" becomes "3".
QString TPivotChart::NumberText(double AValue, TFloatFormat AKind, int ADigits) const
{
    QString text = FloatToStrF(AValue, AKind, 18, ADigits, FFormat);
    const qsizetype separator = text.lastIndexOf(FFormat.DecimalSeparator);
    if (separator >= 0) {
        qsizetype end = text.size();
        // The loop never passes the separator, so zeros before it stay: "10.00" drops to "10." and
        // then to "10", and a text without a separator, such as "100", keeps every zero.
        while (end > separator + 1 && text[end - 1] == u'0')
            --end;
        if (end == separator + 1)
            --end;
        text.truncate(end);
    }
    return text;
}

// Every value in the legend and the tips goes through here: number kind, at most three decimals,
// and trailing zeros trimmed.
QString TPivotChart::ValueText(double AValue) const
{
    return NumberText(AValue, TFloatFormat::ffNumber, 3);
}

// The legend lists the points of the only series shown (pie slices, the bars of one line),
// or else one line per series shown with its title.
void TPivotChart::UpdateLegendEntries()
{
    std::vector<TLegendEntry> entries;
    // One flag per legend column tells whether that column is right-aligned; in each case below
    // only the value column is right-aligned.
    std::vector<bool> alignRight;
    // A visible pie takes precedence over the lines and bars, even when they are visible too.
    if (FSeries2->isVisible()) {
        for (QPieSlice* slice : FSeries2->slices())
            entries.push_back({slice->color(), {slice->label(), slice->property("Text").toString()}});
        alignRight = {false, true};
    } else if (FSeries4->isVisible() && !FSeries5->isVisible()) {
        const QList<QPointF> points = FSeries4->points();
        for (int k = 0; k < points.size(); ++k) {
            const QString label = FSeries4Labels.value(k);
            // alignRight is set again for each point with the same value; when the line has no
            // points, it stays empty.
            if (FLegendTextStyle == ltsXAndValueAndText) {
                entries.push_back({FSeries4->color(), {XText(FSeries4, k), ValueText(points[k].y()), label}});
                alignRight = {false, true, false};
            } else {
                entries.push_back({FSeries4->color(), {label, ValueText(points[k].y())}});
                alignRight = {false, true};
            }
        }
    } else {
        // Both bar sets are listed together, base before current, followed by whichever lines are
        // visible.
        if (FBars->isVisible())
            for (QBarSet* set : {FSeries1, FSeries3})
                entries.push_back({set->color(), {set->label()}});
        for (QLineSeries* line : {FSeries4, FSeries5})
            if (line->isVisible())
                entries.push_back({line->color(), {line->name()}});
    }
    FLegend->SetEntries(std::move(entries), std::move(alignRight));
}

QString TPivotChart::XText(const QLineSeries* ASeries, int AIndex) const
{
    // When the line runs by date, the x values of FSeries4 hold dates and are shown in
    // FDateTimeFormat; the index check keeps at() within range.
    if (FLineByDate && ASeries == FSeries4 && AIndex >= 0 && AIndex < FSeries4->count())
        return FormatDateTime(FDateTimeFormat, FSeries4->at(AIndex).x(), FFormat);
    return PointLabels(ASeries).value(AIndex);
}

void TPivotChart::ShowTip(const QString& AText)
{
    // FTipText keeps the shown text until HideTip clears it, and FTipTimer restarts with each
    // showing.
    FTipText = AText;
    QToolTip::showText(QCursor::pos(), ToolTipLiteral(AText), FView, QRect(), MarksTipHideDelay);
    FTipTimer.start();
}

void TPivotChart::HideTip()
{
    FTipTimer.stop();
    FTipText.clear();
    QToolTip::hideText();
}

void TPivotChart::LineHovered(const QLineSeries* ASeries, const QPointF& APoint, bool AState)
{
    const QList<QPointF> points = ASeries->points();
    if (!AState || points.isEmpty()) {
        HideTip();
        return;
    }
    // The point nearest to the pointer along the line.
    const auto after = std::lower_bound(points.begin(), points.end(), APoint.x(),
                                        [](const QPointF& A, double AX) { return A.x() < AX; });
    // lower_bound needs the points ordered by x. With points at x 0, 1 and 2 and the pointer at
    // 1.3, it finds x 2 (index 2); because 0.3 is less than 0.7, the index steps back to 1. A
    // pointer past the last point gives the size, which steps back to the last point. On a tie,
    // the later point wins.
    qsizetype index = after - points.begin();
    if (index == points.size() || (index > 0 && APoint.x() - points[index - 1].x() < points[index].x() - APoint.x()))
        --index;
    const QString value = ValueText(points[index].y());
    // smsXY names the point by its x text (a date when the line runs by date); any other style
    // uses the point's label.
    const QString label = FMarksTipStyle == smsXY ? XText(ASeries, int(index)) : PointLabels(ASeries).value(index);
    ShowTip(label.isEmpty() ? value : label + QStringLiteral(" ") + value);
}

void TPivotChart::BarHovered(const QBarSet* ASet, bool AState, int AIndex)
{
    // A leave event or an index outside the set hides the tip.
    if (!AState || AIndex < 0 || AIndex >= ASet->count()) {
        HideTip();
        return;
    }
    const QString label = VisibleLabel(FCategoryAxis->at(AIndex));
    const QString value = ValueText(ASet->at(AIndex));
    ShowTip(label.isEmpty() ? value : label + QStringLiteral(" ") + value);
}

void TPivotChart::SliceHovered(QPieSlice* ASlice, bool AState)
{
    if (!AState || !ASlice) {
        HideTip();
        return;
    }
    // The tip shows the slice's "Value" property, not QPieSlice::value().
    ShowTip(ASlice->label() + QStringLiteral(" ") + ValueText(ASlice->property("Value").toDouble()));
}
