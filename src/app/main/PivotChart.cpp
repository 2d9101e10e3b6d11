/*
 * Draws pivot results on a QChartView's chart: one bar series holding two sets (base and current),
 * one pie series and two line series, all sharing a left value axis. The lines' bottom axis is a
 * label axis; the bars' category axis stays hidden. Bar category names, value marks and pie
 * percentages are graphics items in one marks layer, placed by hand in scene coordinates. Callers
 * run Clear, then Draw* fills and shows only the series it draws. Relayout reserves margins for
 * the title, legend and category names, and every plot-area change repositions the marks. Hover
 * signals show a tooltip that a single-shot timer hides again.
 */
#include "PivotChart.h"

#include "ChartAxisLabels.h"
#include "ChartLabelAxis.h"
#include "ChartLegend.h"
#include "ChartMark.h"
#include "Conversions.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Share of one category slot the pair of bars takes; PlaceBarMarks uses the same constant to find
// each bar's centre.
constexpr qreal BarWidth = 0.7;
// Pie diameter as a share of the plot's smaller side; PlacePieMarks reads it back through
// pieSize() to find the rim.
constexpr qreal PieSize = 0.62;
// Pixels kept free around the title, legend and plot in Relayout.
constexpr qreal Padding = 10;

// QColor::fromRgba reads the alpha channel from the top byte of the value.
QColor Argb(quint32 AValue)
{
    return QColor::fromRgba(AValue);
}

// A small filled square: the line series' point marker.
QImage SquareMarker(const QColor& AColor)
{
    // The whole image is filled, so the marker is a solid square in one colour.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(AColor);
    return image;
}

// Up to ADigits decimals, trailing zeros dropped: "12.5", "1,234", "3.14".
QString TrimmedNumber(double AValue, TFloatFormat AKind, int ADigits, const FormatSettings& AFormat)
{
    // Formatted with precision 18; trailing zeros are cut only after the last decimal separator.
    // For example "12.500" becomes "12.5", and "3.000" loses its zeros and then its separator,
    // giving "3". Text without the separator is returned unchanged.
    QString text = FloatToStrF(AValue, AKind, 18, ADigits, AFormat);
    const qsizetype separator = text.lastIndexOf(AFormat.DecimalSeparator);
    if (separator >= 0) {
        qsizetype end = text.size();
        while (end > separator + 1 && text[end - 1] == u'0')
            --end;
        if (end == separator + 1)
            --end;
        text.truncate(end);
    }
    return text;
}

}  // namespace

// Built once on first call. DrawPie cycles through its 15 colours with a modulo, so slice 15 takes
// colour 0 again.
const QList<QColor>& TPivotChart::Palette()
{
    static const QList<QColor> palette = {
        Argb(0xFF33B5E5), Argb(0xFFAA66CC), Argb(0xFF99CC00), Argb(0xFFFFBB33), Argb(0xFFFF4444),
        Argb(0xFF0099CC), Argb(0xFF9933CC), Argb(0xFF669900), Argb(0xFFFF8800), Argb(0xFFCC0000),
        Argb(0xFF88C4E5), Argb(0xFFCFB1DE), Argb(0xFFCCFF00), Argb(0xFFFFEC91), Argb(0xFFFFBBBB)};
    return palette;
}

// The object is parented to the view, so it goes with it. The chart is the view's own; every
// series, axis and item below is parented to that chart.
TPivotChart::TPivotChart(QChartView* AView)
    : QObject(AView), FView(AView), FChart(AView->chart()), FFormat(FormatSettings::System())
{
    // QChart's built-in legend stays hidden; TChartLegend, drawn as an item, replaces it.
    FChart->legend()->hide();
    FChart->setBackgroundRoundness(0);
    // The chart's white fills the whole view.
    FChart->layout()->setContentsMargins(0, 0, 0, 0);
    FChart->setLocalizeNumbers(true);

    FBars = new QBarSeries(FChart);
    FBars->setObjectName(QStringLiteral("BarSeries"));
    FBars->setBarWidth(BarWidth);
    // Both sets sit in one QBarSeries, so their bars stand side by side in each category.
    // Appending Series1 before Series3 fixes their order, which PlaceBarMarks relies on through
    // its index j.
    FSeries1 = new QBarSet(QString(), FBars);
    FSeries1->setObjectName(QStringLiteral("Series1"));
    FSeries3 = new QBarSet(QString(), FBars);
    FSeries3->setObjectName(QStringLiteral("Series3"));
    FBars->append(FSeries1);
    FBars->append(FSeries3);
    FSeries2 = new QPieSeries(FChart);
    FSeries2->setObjectName(QStringLiteral("Series2"));
    FSeries2->setPieSize(PieSize);
    FSeries4 = new QLineSeries(FChart);
    FSeries4->setObjectName(QStringLiteral("Series4"));
    FSeries5 = new QLineSeries(FChart);
    FSeries5->setObjectName(QStringLiteral("Series5"));
    // The design's colours; the main window's creation exchanges the two bars' colours.
    FSeries1->setColor(Palette()[0]);
    FSeries3->setColor(Palette()[1]);
    for (QBarSet* set : {FSeries1, FSeries3})
        set->setBorderColor(Qt::transparent);
    for (QLineSeries* line : {FSeries4, FSeries5}) {
        line->setPointsVisible(true);
        line->setMarkerSize(6);
    }
    // The index of each series in the chart's list is its place in the fixed order, the two
    // bar series sharing one.
    FChart->addSeries(FBars);
    FChart->addSeries(FSeries2);
    FChart->addSeries(FSeries4);
    FChart->addSeries(FSeries5);

    FLeftAxis = new QValueAxis(FChart);
    FLeftAxis->setObjectName(QStringLiteral("LeftAxis"));
    FLineAxis = new TLabelAxis(FChart);
    FLineAxis->setObjectName(QStringLiteral("LineAxis"));
    FCategoryAxis = new QBarCategoryAxis(FChart);
    FCategoryAxis->setObjectName(QStringLiteral("CategoryAxis"));
    // The left axis is shared by bars and lines, so FitLeftAxis must span both.
    FChart->addAxis(FLeftAxis, Qt::AlignLeft);
    FChart->addAxis(FLineAxis, Qt::AlignBottom);
    FChart->addAxis(FCategoryAxis, Qt::AlignBottom);
    for (QAbstractAxis* axis : std::initializer_list<QAbstractAxis*>{FLeftAxis, FLineAxis, FCategoryAxis})
        axis->setLineVisible(false);
    FLineAxis->setGridLineVisible(false);
    FCategoryAxis->setGridLineVisible(false);
    // Category names are drawn as FCategoryLabels items instead, so that they can be elided and
    // hidden where they would overlap.
    FCategoryAxis->setVisible(false);
    FBars->attachAxis(FCategoryAxis);
    FBars->attachAxis(FLeftAxis);
    for (QLineSeries* line : {FSeries4, FSeries5}) {
        line->attachAxis(FLineAxis);
        line->attachAxis(FLeftAxis);
    }

    // The title is a plain item, not the chart's title; Relayout places it and reserves its height
    // as the top margin.
    FTitle = new QGraphicsSimpleTextItem(FChart);
    QFont titleFont = FTitle->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    FTitle->setFont(titleFont);
    FLegend = new TChartLegend(FChart);
    FLegend->hide();
    // Z value 100 keeps marks above the series. Every mark and category name is a child of this
    // item, so Clear can delete them all at once.
    FMarksLayer = new QGraphicsRectItem(FChart);
    FMarksLayer->setZValue(100);
    FMarksLayer->setPen(Qt::NoPen);

    // Marks and names are placed in scene coordinates through mapToPosition, so they must move
    // whenever the plot area changes.
    connect(FChart, &QChart::geometryChanged, this, &TPivotChart::Relayout);
    connect(FChart, &QChart::plotAreaChanged, this, [this](const QRectF& APlotArea) {
        FLineAxis->Fit(APlotArea.width());
        PlaceMarks();
    });
    for (QLineSeries* line : {FSeries4, FSeries5})
        connect(line, &QLineSeries::hovered, this,
                [this, line](const QPointF& APoint, bool AState) { LineHovered(line, APoint, AState); });
    for (QBarSet* set : {FSeries1, FSeries3})
        connect(set, &QBarSet::hovered, this, [this, set](bool AState, int AIndex) { BarHovered(set, AState, AIndex); });
    connect(FSeries2, &QPieSeries::hovered, this, &TPivotChart::SliceHovered);
    // Single-shot: each ShowTip restarts the delay, and HideTip runs once it runs out.
    FTipTimer.setSingleShot(true);
    FTipTimer.setInterval(MarksTipHideDelay);
    connect(&FTipTimer, &QTimer::timeout, this, &TPivotChart::HideTip);

    // Starting from Clear leaves a new chart in the same state as a cleared one.
    Clear();
}

TPivotChart::~TPivotChart() = default;

void TPivotChart::PairLineColours()
{
    FSeries4->setColor(FSeries3->color());
    FSeries5->setColor(FSeries1->color());
    for (QLineSeries* line : {FSeries4, FSeries5})
        line->setLightMarker(SquareMarker(line->color()));
}

void TPivotChart::Clear()
{
    // The tip may describe a point that is about to go, so it is hidden first.
    HideTip();
    FSeries1->remove(0, FSeries1->count());
    FSeries3->remove(0, FSeries3->count());
    FSeries1->setLabel(QString());
    FSeries3->setLabel(QString());
    FCategoryAxis->clear();
    FSeries2->clear();
    for (QLineSeries* line : {FSeries4, FSeries5}) {
        line->clear();
        line->setName(QString());
    }
    FSeries4Labels.clear();
    FSeries5Labels.clear();
    FLineDates.clear();
    FLineByDate = false;
    FLineAxis->ClearLabels();
    // This deletes every mark and category name; the vectors below still hold those pointers and
    // are emptied right away.
    qDeleteAll(FMarksLayer->childItems());
    FBaseMarks.clear();
    FCurrentMarks.clear();
    FPieMarks.clear();
    FCategoryLabels.clear();
    FCategoryNames.clear();
    // Draw* methods show only the series they fill, so every series starts hidden and the axis
    // range starts at 0 to 1.
    FLeftAxis->setRange(0, 1);
    for (QAbstractSeries* series : FChart->series())
        series->setVisible(false);
    SetLegendVisible(false);
    FMarksLayer->setVisible(true);
    UpdateAxesVisibility();
}

void TPivotChart::SetTitle(const QString& AText)
{
    FTitleText = AText;
    FTitle->setText(AText);
    // The top margin depends on the title's height.
    Relayout();
}

void TPivotChart::SetLegendVisible(bool AVisible)
{
    FLegendVisible = AVisible;
    // Entries are built from the series visible at this moment, so the legend must be shown again
    // after a new Draw* to reflect it.
    if (AVisible)
        UpdateLegendEntries();
    FLegend->setVisible(AVisible);
    Relayout();
}

void TPivotChart::SetLegendTextStyle(TLegendTextStyle AStyle)
{
    FLegendTextStyle = AStyle;
    // The new style takes effect only when the legend is showing; otherwise it waits for the next
    // SetLegendVisible(true).
    if (FLegendVisible)
        SetLegendVisible(true);
}

void TPivotChart::FormatBottomAxis(TBarType AStep)
{
    // A daily line gets no least distance: one left by a weekly or monthly line would leave
    // it few labels.
    const struct {
        TBarType Step;
        const char* Format;
        double Increment;
    } formats[] = {{btDay, "dd mmm yyyy", 0}, {btWeek, "dd mmm yyyy", 7}, {btMonth, "yyyy mmm", 30}, {btYear, "yyyy", 365}};
    for (const auto& format : formats) {
        if (format.Step == AStep) {
            FDateTimeFormat = QString::fromLatin1(format.Format);
            FIncrement = format.Increment;
        }
    }
}

void TPivotChart::SetBottomAxisLabels(int AAngle, int ASeparation)
{
    FLabelsAngle = AAngle;
    // Qt turns labels clockwise.
    FLineAxis->setLabelsAngle(-AAngle);
    FCategoryAxis->setLabelsAngle(-AAngle);
    FLineAxis->SetLabelsSeparation(ASeparation);
    Relayout();
    PlaceMarks();
}

void TPivotChart::DrawLine(const std::vector<TDateTime>& ADates, const std::vector<double>& AValues, TBarType AStep)
{
    QList<QPointF> points;
    points.reserve(qsizetype(AValues.size()));
    for (std::size_t k = 0; k < AValues.size() && k < ADates.size(); ++k)
        points.append(QPointF(ADates[k], AValues[k]));
    // Keeps exactly the dates that became points, so the axis labels match the drawn line.
    FLineDates.assign(ADates.begin(), ADates.begin() + qsizetype(points.size()));
    FLineStep = AStep;
    FLineByDate = true;
    // Above 100 points the markers shrink from 7 to 4.
    FSeries4->setMarkerSize(points.size() > 100 ? 4 : 7);
    FSeries4->replace(points);
    FSeries4->setVisible(true);
    RefreshLineAxis();
    FitLeftAxis();
    UpdateAxesVisibility();
}

// The x of each point is its index 0..n-1, and the point's label is kept per series for the axis,
// legend and tips. Switching to labels turns off the date axis for both lines.
void TPivotChart::DrawLabelledLine(QLineSeries* ASeries, const std::vector<double>& AValues,
                                   const QStringList& ALabels, const QString& ATitle)
{
    QList<QPointF> points;
    points.reserve(qsizetype(AValues.size()));
    for (std::size_t k = 0; k < AValues.size(); ++k)
        points.append(QPointF(double(k), AValues[k]));
    (ASeries == FSeries4 ? FSeries4Labels : FSeries5Labels) = ALabels;
    FLineByDate = false;
    ASeries->setMarkerSize(points.size() > 100 ? 4 : 7);
    ASeries->replace(points);
    ASeries->setName(ATitle);
    ASeries->setVisible(true);
    RefreshLineAxis();
    FitLeftAxis();
    UpdateAxesVisibility();
}

// Percentages are shares of the summed amounts. For values 30, -10 and 60 the total is 100, giving
// slices of 30, 10 and 60 and marks "30 %", "10 %" and "60 %". A total of zero makes every mark "0
// %".
void TPivotChart::DrawPie(const std::vector<double>& AValues, const QStringList& ALabels)
{
    double total = 0;
    for (double value : AValues)
        total += std::abs(value);
    QList<QPieSlice*> slices;
    for (std::size_t k = 0; k < AValues.size(); ++k) {
        // A pie shows sizes: a negative value takes the size of its amount.
        auto* slice = new QPieSlice(ALabels.value(qsizetype(k)), std::abs(AValues[k]));
        slice->setColor(Palette()[qsizetype(k) % Palette().size()]);
        // Between many thin slices white borders would whiten the whole pie.
        slice->setBorderColor(AValues.size() > 40 ? slice->color() : QColor(Qt::white));
        // The signed value is kept for the legend and tip, since the slice itself holds only the
        // amount.
        slice->setProperty("Value", AValues[k]);
        slices.append(slice);
    }
    FSeries2->append(slices);
    QFont font;
    font.setPixelSize(14);
    for (std::size_t k = 0; k < AValues.size(); ++k) {
        const double percent = total > 0 ? std::abs(AValues[k]) * 100 / total : 0;
        // Marks are made in slice order; PlacePieMarks pairs mark k with slice k.
        auto* mark = new TChartMark(FMarksLayer, TrimmedNumber(percent, TFloatFormat::ffFixed, 2, FFormat)
                                                     + QStringLiteral(" %"), font, true);
        mark->SetDraggable(true);
        FPieMarks.push_back(mark);
    }
    FSeries2->setVisible(true);
    UpdateAxesVisibility();
    PlaceMarks();
}

void TPivotChart::DrawHistogram(const QString& ABaseTitle, const QString& ACurrentTitle, const QStringList& ALabels,
                                const std::vector<double>& ABase, const QStringList& ABaseMarks,
                                const std::vector<double>& ACurrent, const QStringList& ACurrentMarks)
{
    FSeries1->setLabel(ABaseTitle);
    FSeries3->setLabel(ACurrentTitle);
    // The axis gets UniqueLabels of the names, while the drawn names below use ALabels as given.
    FCategoryAxis->append(UniqueLabels(ALabels));
    QList<qreal> base(ABase.begin(), ABase.end());
    QList<qreal> current(ACurrent.begin(), ACurrent.end());
    FSeries1->append(base);
    FSeries3->append(current);
    QFont font;
    font.setPixelSize(10);
    // Mark k of each list is paired with bar k of its set; a mark beyond the set's count is never
    // placed.
    for (const QString& text : ABaseMarks)
        FBaseMarks.push_back(new TChartMark(FMarksLayer, text, font, false));
    for (const QString& text : ACurrentMarks)
        FCurrentMarks.push_back(new TChartMark(FMarksLayer, text, font, false));
    FCategoryNames = ALabels;
    QFont labelFont;
    labelFont.setPixelSize(12);
    for (qsizetype k = 0; k < ALabels.size(); ++k) {
        // Texts are set later by ArrangeCategoryLabels, which elides them to the room available.
        auto* label = new QGraphicsSimpleTextItem(FMarksLayer);
        label->setFont(labelFont);
        FCategoryLabels.push_back(label);
    }
    FBars->setVisible(true);
    // Relayout runs before PlaceMarks so the bottom margin already fits the new names.
    Relayout();
    FitLeftAxis();
    UpdateAxesVisibility();
    PlaceMarks();
}

QStringList TPivotChart::PointLabels(const QLineSeries* ASeries) const
{
    return ASeries == FSeries4 ? FSeries4Labels : ASeries == FSeries5 ? FSeries5Labels : QStringList();
}

QStringList TPivotChart::MarkTexts(const QObject* ASeries) const
{
    // The fallback to FPieMarks is used only for Series2; the check below returns an empty list
    // for any other object.
    const std::vector<TChartMark*>& marks =
        ASeries == FSeries1 ? FBaseMarks : ASeries == FSeries3 ? FCurrentMarks : FPieMarks;
    QStringList texts;
    if (ASeries != FSeries1 && ASeries != FSeries3 && ASeries != FSeries2)
        return texts;
    for (const TChartMark* mark : marks)
        texts << mark->Text();
    return texts;
}

QString TPivotChart::ValueText(double AValue) const
{
    // For example, 1234.5 is shown with up to three decimals and grouping, and trailing zeros are
    // dropped.
    return TrimmedNumber(AValue, TFloatFormat::ffNumber, 3, FFormat);
}

// The line's axis shows the bars' dates, or the points' own labels (the current period's
// where it has one, else the base period's).
void TPivotChart::RefreshLineAxis()
{
    if (FLineByDate) {
        if (FLineDates.empty()) {
            FLineAxis->ClearLabels();
            return;
        }
        const double first = FLineDates.front();
        const double last = FLineDates.back();
        // A single date would give an empty span, so the axis runs one unit either side of it: a
        // date of 45000 spans 44999 to 45001.
        FLineAxis->SetLabels(first == last ? first - 1 : first, first == last ? last + 1 : last,
                             DateLabelSets(FLineDates, FLineStep, FIncrement, FDateTimeFormat, FFormat));
        return;
    }
    QStringList labels = FSeries4Labels;
    for (qsizetype k = labels.size(); k < FSeries5Labels.size(); ++k)
        labels << FSeries5Labels[k];
    const double count = double(std::max(FSeries4->count(), FSeries5->count()));
    if (count == 0) {
        FLineAxis->ClearLabels();
        return;
    }
    // A single point at x 0 is centred by spanning -1 to 1; otherwise the axis runs from index 0
    // to the last index.
    FLineAxis->SetLabels(count == 1 ? -1 : 0, count == 1 ? 1 : count - 1, IndexLabelSets(labels));
}

// The left axis spans the values shown, from zero for bars, in round steps.
void TPivotChart::FitLeftAxis()
{
    bool any = false;
    double low = 0;
    double high = 0;
    const auto take = [&](double AValue) {
        // NaN and infinite values are skipped so they cannot stretch the range.
        if (!std::isfinite(AValue))
            return;
        low = any ? std::min(low, AValue) : AValue;
        high = any ? std::max(high, AValue) : AValue;
        any = true;
    };
    for (QLineSeries* line : {FSeries4, FSeries5})
        if (line->isVisible())
            for (const QPointF& point : line->points())
                take(point.y());
    if (FBars->isVisible()) {
        // Zero is included so bars always grow from the axis line.
        take(0);
        for (QBarSet* set : {FSeries1, FSeries3})
            for (int k = 0; k < set->count(); ++k)
                take(set->at(k));
    }
    if (!any) {
        low = 0;
        high = 1;
    }
    // A flat range, such as every value 5, is widened to 4..6 so the step below stays positive.
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        low -= 1;
        high += 1;
    }
    // At most five steps of 1, 2, 2.5 or 5 times a power of ten.
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double factor = 10;
    for (const double candidate : {1.0, 2.0, 2.5, 5.0})
        if (candidate * power >= rough) {
            factor = candidate;
            break;
        }
    // Example: values 3 to 47 with bars give the range 0 to 47, so rough is 9.4 and power is 1. No
    // candidate reaches 9.4, so the factor stays 10 and the step is 10. The axis then runs 0 to 50
    // with 6 ticks and 0 decimals.
    const double step = factor * power;
    const double first = std::floor(low / step) * step;
    const double last = std::ceil(high / step) * step;
    FLeftAxis->setRange(first, last);
    FLeftAxis->setTickCount(int(std::lround((last - first) / step)) + 1);
    // As many decimals as the step needs.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step) - 1e-9)) + (factor == 2.5 ? 1 : 0), 0, 6);
    FLeftAxis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
}

void TPivotChart::UpdateAxesVisibility()
{
    const bool lines = FSeries4->isVisible() || FSeries5->isVisible();
    const bool bars = FBars->isVisible();
    // The category axis is never shown here; bar names come from the label items.
    FLeftAxis->setVisible(lines || bars);
    FLineAxis->setVisible(lines);
}

// The legend lists the points of the only series shown (pie slices, the bars of one line),
// or else one line per series shown with its title.
void TPivotChart::UpdateLegendEntries()
{
    std::vector<TLegendEntry> entries;
    std::vector<bool> alignRight;
    // Pie rows are the slice label and signed value, with the value column right-aligned.
    if (FSeries2->isVisible()) {
        for (QPieSlice* slice : FSeries2->slices())
            entries.push_back({slice->color(), {slice->label(), ValueText(slice->property("Value").toDouble())}});
        alignRight = {false, true};
    } else if (FSeries4->isVisible() && !FSeries5->isVisible()) {
        const QList<QPointF> points = FSeries4->points();
        for (int k = 0; k < points.size(); ++k) {
            const QString label = FSeries4Labels.value(k);
            // With this style each point gets three columns: its x text, its value and its label.
            if (FLegendTextStyle == ltsXAndValueAndText) {
                entries.push_back({FSeries4->color(), {XText(FSeries4, k), ValueText(points[k].y()), label}});
                alignRight = {false, true, false};
            } else {
                entries.push_back({FSeries4->color(), {label, ValueText(points[k].y())}});
                alignRight = {false, true};
            }
        }
    } else {
        // Here each visible series gets one row with its title.
        if (FBars->isVisible())
            for (QBarSet* set : {FSeries1, FSeries3})
                entries.push_back({set->color(), {set->label()}});
        for (QLineSeries* line : {FSeries4, FSeries5})
            if (line->isVisible())
                entries.push_back({line->color(), {line->name()}});
    }
    FLegend->SetEntries(std::move(entries), std::move(alignRight));
}

// The title stands at the top left, the legend at the right; the plot takes the rest.
void TPivotChart::Relayout()
{
    const QRectF area = FChart->rect();
    FTitle->setPos(area.left() + Padding, area.top() + Padding / 2);
    const qreal top = FTitleText.isEmpty() ? Padding : FTitle->boundingRect().height() + Padding;
    qreal right = Padding;
    if (FLegendVisible) {
        // The legend may take up to 40% of the width and is centred in the height left below the
        // title.
        const QSizeF room(area.width() * 0.4, std::max<qreal>(0, area.height() - top - Padding));
        const QSizeF size = FLegend->Arrange(room);
        FLegend->setPos(area.right() - size.width() - Padding, top + (room.height() - size.height()) / 2);
        right = size.width() + 2 * Padding;
    }
    // The category names may take up to 40% of the height.
    const qreal bottom = Padding + ArrangeCategoryLabels(area.height() * 0.4);
    const QMargins margins(int(Padding), int(std::ceil(top)), int(std::ceil(right)), int(std::ceil(bottom)));
    // The margins are set only when they change.
    if (FChart->margins() != margins)
        FChart->setMargins(margins);
}

qreal TPivotChart::ArrangeCategoryLabels(qreal AMaxExtent)
{
    if (FCategoryLabels.empty())
        return 0;
    const qreal angle = qDegreesToRadians(qreal(FLabelsAngle));
    const QFontMetricsF metrics(FCategoryLabels.front()->font());
    // The height a rotated line takes across the axis is height × |cos|, and each unit of its
    // width adds |sin|. For example, at 45° with a height of 15 and a limit of 200, across is
    // about 10.6, so names are elided to about 268 pixels. Upright names are not limited.
    const qreal across = metrics.height() * std::abs(std::cos(angle));
    const qreal along = std::abs(std::sin(angle));
    const qreal maxWidth = along > 0.01 ? std::max<qreal>(0, (AMaxExtent - across) / along) : 1e6;
    qreal extent = 0;
    for (std::size_t k = 0; k < FCategoryLabels.size(); ++k) {
        QGraphicsSimpleTextItem* label = FCategoryLabels[k];
        label->setText(metrics.elidedText(FCategoryNames.value(qsizetype(k)), Qt::ElideRight, maxWidth));
        const qreal width = metrics.horizontalAdvance(label->text());
        // A turned name rotates about its right end, so it ends under its bars; an upright one
        // rotates about its centre.
        label->setTransformOriginPoint(along > 0.01 ? width : width / 2, 0);
        label->setRotation(-FLabelsAngle);
        extent = std::max(extent, width * along + across);
    }
    return extent + 4;
}

void TPivotChart::PlaceMarks()
{
    const QRectF plot = FChart->plotArea();
    // Before the first layout there is no plot to map positions into.
    if (plot.isEmpty())
        return;
    PlaceCategoryLabels(plot);
    PlaceBarMarks();
    PlacePieMarks(plot);
}

// A turned name ends under its bars; an upright one stands centred under them. Names that
// would lie on the one before are left out.
void TPivotChart::PlaceCategoryLabels(const QRectF& APlot)
{
    const qreal sine = std::abs(std::sin(qDegreesToRadians(qreal(FLabelsAngle))));
    qreal free = -1e9;
    for (std::size_t k = 0; k < FCategoryLabels.size(); ++k) {
        QGraphicsSimpleTextItem* label = FCategoryLabels[k];
        // Category k's centre is taken through the bar series' mapping; the name hangs 4 pixels
        // below the plot.
        const QPointF anchor(FChart->mapToPosition(QPointF(qreal(k), 0), FBars).x(), APlot.bottom() + 4);
        label->setPos(anchor - label->transformOriginPoint());
        const QRectF text = label->boundingRect();
        // A turned name's horizontal footprint is its height / sin; an upright name's is its
        // width. free is the right end of the last name shown.
        const qreal across = sine > 0.01 ? text.height() / sine : text.width();
        const qreal left = anchor.x() - (sine > 0.01 ? 0 : across / 2);
        label->setVisible(left >= free);
        if (label->isVisible())
            free = left + across;
    }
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
            // Set j's bar centre within category k. With BarWidth 0.7 and k = 2, the base bar is
            // at 1.825 and the current bar at 2.175.
            const qreal x = qreal(k) - BarWidth / 2 + (j + 0.5) * BarWidth / 2;
            const QPointF top = FChart->mapToPosition(QPointF(x, value), FBars);
            // Half the mark's height plus 2 pixels puts the box clear of the bar's end; scene y
            // grows downward, so above means minus.
            const qreal shift = (*marks)[k]->BoxSize().height() / 2 + 2;
            (*marks)[k]->Place(QPointF(top.x(), value >= 0 ? top.y() - shift : top.y() + shift));
        }
    }
    std::vector<TChartMark*> marks(FBaseMarks);
    marks.insert(marks.end(), FCurrentMarks.begin(), FCurrentMarks.end());
    // Sorted by x, so where marks collide the leftmost one stays.
    std::sort(marks.begin(), marks.end(), [](const TChartMark* A, const TChartMark* B) { return A->x() < B->x(); });
    HideOverlappingMarks(marks);
}

// Each mark outside its slice, joined to the slice's edge. The pie's geometry as Qt lays it
// out: centred in the plot, its size a share of the plot's smaller side.
void TPivotChart::PlacePieMarks(const QRectF& APlot)
{
    const QPointF centre = APlot.center();
    const qreal radius = std::min(APlot.width(), APlot.height()) * FSeries2->pieSize() / 2;
    const QList<QPieSlice*> slices = FSeries2->slices();
    for (qsizetype k = 0; k < slices.size() && std::size_t(k) < FPieMarks.size(); ++k) {
        // Qt's slice angles are in degrees clockwise from twelve o'clock, so in y-down scene
        // coordinates the direction is (sin, -cos).
        const qreal angle = qDegreesToRadians(slices[k]->startAngle() + slices[k]->angleSpan() / 2);
        const QPointF direction(std::sin(angle), -std::cos(angle));
        TChartMark* mark = FPieMarks[std::size_t(k)];
        const QSizeF box = mark->BoxSize();
        const QPointF anchor = centre + direction * radius;
        // The box centre lies 14 pixels past the rim plus half the box along the direction, so the
        // box's near edge faces the slice. The anchor on the rim is where the joining line starts.
        const QPointF boxCentre = centre + direction * (radius + 14)
                                  + QPointF(direction.x() * box.width() / 2, direction.y() * box.height() / 2);
        mark->Place(boxCentre, anchor);
    }
    HideOverlappingMarks(FPieMarks);
}

void TPivotChart::HideOverlappingMarks(const std::vector<TChartMark*>& AMarks)
{
    std::vector<QRectF> shown;
    // Greedy in list order: a mark is hidden if it touches any mark already kept.
    for (TChartMark* mark : AMarks) {
        const QRectF box = mark->Box();
        const bool covers = std::any_of(shown.begin(), shown.end(), [&](const QRectF& AShown) { return AShown.intersects(box); });
        mark->setVisible(!covers);
        if (!covers)
            shown.push_back(box);
    }
}

QString TPivotChart::XText(const QLineSeries* ASeries, int AIndex) const
{
    if (FLineByDate && ASeries == FSeries4 && AIndex >= 0 && AIndex < FSeries4->count())
        return FormatDateTime(FDateTimeFormat, FSeries4->at(AIndex).x(), FFormat);
    // QStringList::value returns an empty string for an index out of range.
    return PointLabels(ASeries).value(AIndex);
}

void TPivotChart::ShowTip(const QString& AText)
{
    FTipText = AText;
    // The tooltip hides itself after the same delay the timer uses; the timer also clears the
    // stored text.
    QToolTip::showText(QCursor::pos(), AText, FView, QRect(), MarksTipHideDelay);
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
    qsizetype index = after - points.begin();
    // For example, with points at x 0, 1 and 2 and the pointer at 1.4, lower_bound gives index 2.
    // Point 1 is nearer (0.4 against 0.6), so index becomes 1. A pointer past the last point lands
    // on size and steps back to the last point.
    if (index == points.size() || (index > 0 && APoint.x() - points[index - 1].x() < points[index].x() - APoint.x()))
        --index;
    const QString value = ValueText(points[index].y());
    // The XY style shows the date or label that XText gives; otherwise only the point's own label
    // is shown.
    const QString label = FMarksTipStyle == smsXY ? XText(ASeries, int(index)) : PointLabels(ASeries).value(index);
    ShowTip(label.isEmpty() ? value : label + QStringLiteral(" ") + value);
}

void TPivotChart::BarHovered(const QBarSet* ASet, bool AState, int AIndex)
{
    if (!AState || AIndex < 0 || AIndex >= ASet->count()) {
        HideTip();
        return;
    }
    // The category axis holds UniqueLabels' form of each name, which is passed through
    // VisibleLabel here.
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
    // The slice holds only the amount, so the signed value comes from the property DrawPie stored.
    ShowTip(ASlice->label() + QStringLiteral(" ") + ValueText(ASlice->property("Value").toDouble()));
}
