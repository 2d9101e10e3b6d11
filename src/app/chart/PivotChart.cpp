// The chart of the main window: its series, axes and drawing.
#include "PivotChart.h"

#include "ChartAxisLabels.h"
#include "ChartLabelRow.h"
#include "ChartLegend.h"
#include "ChartMark.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// What a label of the left axis needs beside its own height: Qt's padding above and below.
constexpr qreal LeftLabelPadding = 12;

QColor Argb(quint32 AValue)
{
    // The value's top byte is alpha, followed by red, green and blue.
    return QColor::fromRgba(AValue);
}

// A small filled square: the line series' point marker.
QImage SquareMarker(const QColor& AColor)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(AColor);
    return image;
}

}  // namespace

const QList<QColor>& TPivotChart::Palette()
{
    // Built once on the first call; DrawPie gives slice k the colour at k modulo the list's 15
    // entries, so the sixteenth slice reuses the first colour.
    static const QList<QColor> palette = {
        Argb(0xFF33B5E5), Argb(0xFFAA66CC), Argb(0xFF99CC00), Argb(0xFFFFBB33), Argb(0xFFFF4444),
        Argb(0xFF0099CC), Argb(0xFF9933CC), Argb(0xFF669900), Argb(0xFFFF8800), Argb(0xFFCC0000),
        Argb(0xFF88C4E5), Argb(0xFFCFB1DE), Argb(0xFFCCFF00), Argb(0xFFFFEC91), Argb(0xFFFFBBBB)};
    return palette;
}

TPivotChart::TPivotChart(QChartView* AView)
    : QObject(AView), FView(AView), FChart(AView->chart()), FFormat(FormatSettings::System())
{
    // Qt's own legend stays hidden, because the TChartLegend created below draws the legend
    // instead.
    FChart->legend()->hide();
    FChart->setBackgroundRoundness(0);
    // The chart's white fills the whole view.
    FChart->layout()->setContentsMargins(0, 0, 0, 0);
    // Axis labels then write numbers in the chart's locale.
    FChart->setLocalizeNumbers(true);

    FBars = new QBarSeries(FChart);
    FBars->setObjectName(QStringLiteral("BarSeries"));
    FBars->setBarWidth(BarWidth);
    FSeries1 = new QBarSet(QString(), FBars);
    FSeries1->setObjectName(QStringLiteral("Series1"));
    FSeries3 = new QBarSet(QString(), FBars);
    FSeries3->setObjectName(QStringLiteral("Series3"));
    // Series1 is appended first, so in each category the base bar stands left of the current bar.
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
        // DrawLine and DrawLabelledLine later set the marker size from the point count.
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
    FLineAxis = new QValueAxis(FChart);
    FLineAxis->setObjectName(QStringLiteral("LineAxis"));
    FCategoryAxis = new QBarCategoryAxis(FChart);
    FCategoryAxis->setObjectName(QStringLiteral("CategoryAxis"));
    FChart->addAxis(FLeftAxis, Qt::AlignLeft);
    FChart->addAxis(FLineAxis, Qt::AlignBottom);
    FChart->addAxis(FCategoryAxis, Qt::AlignBottom);
    // No axis draws a line; FLineAxis and FCategoryAxis are hidden entirely, and the label rows
    // made below write their labels.
    for (QAbstractAxis* axis : std::initializer_list<QAbstractAxis*>{FLeftAxis, FLineAxis, FCategoryAxis})
        axis->setLineVisible(false);
    FLineAxis->setVisible(false);
    FCategoryAxis->setVisible(false);
    // Bars take their x from the category axis and lines from the line axis, while both share the
    // left axis for y.
    FBars->attachAxis(FCategoryAxis);
    FBars->attachAxis(FLeftAxis);
    for (QLineSeries* line : {FSeries4, FSeries5}) {
        line->attachAxis(FLineAxis);
        line->attachAxis(FLeftAxis);
    }

    FTitle = new QGraphicsSimpleTextItem(FChart);
    QFont titleFont = FTitle->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    FTitle->setFont(titleFont);
    FLegend = new TChartLegend(FChart);
    // It is shown only through SetLegendVisible, which fills its entries first.
    FLegend->hide();
    FMarksLayer = new QGraphicsRectItem(FChart);
    // A z of 100 draws the marks over sibling items of lower z.
    FMarksLayer->setZValue(100);
    FMarksLayer->setPen(Qt::NoPen);
    // The line labels take the left axis' font, so the labels beside and under the plot match.
    FLineLabels = new TLabelRow(FChart, FLeftAxis->labelsFont());
    QFont categoryFont;
    categoryFont.setPixelSize(12);
    FCategoryLabels = new TLabelRow(FChart, categoryFont);

    // A new chart size needs a new layout, while a moved plot area only needs the marks placed
    // again.
    connect(FChart, &QChart::geometryChanged, this, &TPivotChart::Relayout);
    connect(FChart, &QChart::plotAreaChanged, this, &TPivotChart::PlaceMarks);
    // Each lambda captures its series, so one handler serves both lines and knows which one was
    // hovered; the bar sets below work the same way.
    for (QLineSeries* line : {FSeries4, FSeries5})
        connect(line, &QLineSeries::hovered, this,
                [this, line](const QPointF& APoint, bool AState) { LineHovered(line, APoint, AState); });
    for (QBarSet* set : {FSeries1, FSeries3})
        connect(set, &QBarSet::hovered, this, [this, set](bool AState, int AIndex) { BarHovered(set, AState, AIndex); });
    connect(FSeries2, &QPieSeries::hovered, this, &TPivotChart::SliceHovered);
    // A single shot hides the tip MarksTipHideDelay milliseconds after the timer starts.
    FTipTimer.setSingleShot(true);
    FTipTimer.setInterval(MarksTipHideDelay);
    connect(&FTipTimer, &QTimer::timeout, this, &TPivotChart::HideTip);

    // The chart starts in the same empty state that Clear leaves.
    Clear();
}

TPivotChart::~TPivotChart() = default;

void TPivotChart::PairLineColours()
{
    // Series4 takes the current bars' colour and Series5 the base bars', so this must run after
    // the bar colours are set. The markers are rebuilt because each is an image filled with a
    // fixed colour.
    FSeries4->setColor(FSeries3->color());
    FSeries5->setColor(FSeries1->color());
    for (QLineSeries* line : {FSeries4, FSeries5})
        line->setLightMarker(SquareMarker(line->color()));
}

void TPivotChart::Clear()
{
    HideTip();
    // Removing from index 0 as many values as the set holds empties it.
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
    FLineLabels->Clear();
    FCategoryLabels->Clear();
    // Deletes every mark item; the three vectors that pointed at them are emptied right after, so
    // no pointer to a deleted mark remains.
    qDeleteAll(FMarksLayer->childItems());
    FBaseMarks.clear();
    FCurrentMarks.clear();
    FPieMarks.clear();
    FLeftAxis->setRange(0, 1);
    // FBars is among the chart's series, so the bars are hidden here as well.
    for (QAbstractSeries* series : FChart->series())
        series->setVisible(false);
    // This also lays the chart out again.
    SetLegendVisible(false);
    FMarksLayer->setVisible(true);
    // With every series hidden, the left axis is hidden too.
    UpdateAxesVisibility();
}

void TPivotChart::SetTitle(const QString& AText)
{
    FTitleText = AText;
    FTitle->setText(AText);
    Relayout();
}

void TPivotChart::SetLegendVisible(bool AVisible)
{
    FLegendVisible = AVisible;
    // Entries are built only while the legend is shown.
    if (AVisible)
        UpdateLegendEntries();
    FLegend->setVisible(AVisible);
    Relayout();
}

void TPivotChart::SetLegendTextStyle(TLegendTextStyle AStyle)
{
    FLegendTextStyle = AStyle;
    // Calling SetLegendVisible again rebuilds the entries in the new style; a hidden legend gets
    // them when it is shown.
    if (FLegendVisible)
        SetLegendVisible(true);
}

void TPivotChart::SetLegendMoreText(const QString& AText)
{
    FLegend->SetMoreText(AText);
    Relayout();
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
    // A step not in the table leaves the last format and distance in place. Example: btMonth gives
    // "yyyy mmm" with at least 30 days between labels.
    for (const auto& format : formats) {
        if (format.Step == AStep) {
            FDateTimeFormat = QString::fromLatin1(format.Format);
            FIncrement = format.Increment;
        }
    }
}

void TPivotChart::SetBottomAxisLabels(int AAngle, int ASeparation)
{
    // Both rows take the same angle and separation, so lines and histogram label alike.
    for (TLabelRow* row : {FLineLabels, FCategoryLabels}) {
        row->SetAngle(AAngle);
        row->SetSeparation(ASeparation);
    }
    Relayout();
    PlaceMarks();
}

int TPivotChart::BottomLabelsAngle() const
{
    return FLineLabels->Angle();
}

void TPivotChart::DrawLine(const std::vector<TDateTime>& ADates, const std::vector<double>& AValues, TBarType AStep)
{
    QList<QPointF> points;
    points.reserve(qsizetype(AValues.size()));
    // Points pair dates and values up to the shorter list: 5 dates and 3 values give 3 points, and
    // FLineDates keeps the first 3 dates.
    for (std::size_t k = 0; k < AValues.size() && k < ADates.size(); ++k)
        points.append(QPointF(ADates[k], AValues[k]));
    FLineDates.assign(ADates.begin(), ADates.begin() + qsizetype(points.size()));
    FLineStep = AStep;
    FLineByDate = true;
    // Above 100 points, the markers shrink from 7 to 4 pixels.
    FSeries4->setMarkerSize(points.size() > 100 ? 4 : 7);
    FSeries4->replace(points);
    FSeries4->setVisible(true);
    // The axis work comes after setVisible, because FitLeftAxis takes in only visible series.
    RefreshLineAxis();
    FitLeftAxis();
    UpdateAxesVisibility();
}

void TPivotChart::DrawLabelledLine(QLineSeries* ASeries, const std::vector<double>& AValues,
                                   const QStringList& ALabels, const QString& ATitle)
{
    QList<QPointF> points;
    points.reserve(qsizetype(AValues.size()));
    // x is the point's index, and the line row writes the point's label at that index.
    for (std::size_t k = 0; k < AValues.size(); ++k)
        points.append(QPointF(double(k), AValues[k]));
    (ASeries == FSeries4 ? FSeries4Labels : FSeries5Labels) = ALabels;
    // Only Series4 keeps labels of its own, and any other series given stores into Series5's. The
    // flag switches the line axis from dates to these labels.
    FLineByDate = false;
    ASeries->setMarkerSize(points.size() > 100 ? 4 : 7);
    ASeries->replace(points);
    ASeries->setName(ATitle);
    ASeries->setVisible(true);
    RefreshLineAxis();
    FitLeftAxis();
    UpdateAxesVisibility();
}

void TPivotChart::DrawPie(const std::vector<double>& AValues, const QStringList& ALabels,
                          const QStringList& AValueTexts)
{
    // Amounts are summed, so the percentages add up to 100 even when some values are negative.
    double total = 0;
    for (double value : AValues)
        total += std::abs(value);
    QList<QPieSlice*> slices;
    // QStringList::value gives an empty label where ALabels is shorter than AValues.
    for (std::size_t k = 0; k < AValues.size(); ++k) {
        // A pie shows sizes: a negative value takes the size of its amount.
        auto* slice = new QPieSlice(ALabels.value(qsizetype(k)), std::abs(AValues[k]));
        slice->setColor(Palette()[qsizetype(k) % Palette().size()]);
        // Between many thin slices white borders would whiten the whole pie.
        slice->setBorderColor(AValues.size() > 40 ? slice->color() : QColor(Qt::white));
        // The slice keeps the signed value and the legend's text, while its size is the amount.
        slice->setProperty("Value", AValues[k]);
        slice->setProperty("Text", AValueTexts.value(qsizetype(k)));
        slices.append(slice);
    }
    FSeries2->append(slices);
    QFont font;
    font.setPixelSize(14);
    for (std::size_t k = 0; k < AValues.size(); ++k) {
        // Example: values 30, -10 and 60 give a total of 100 and marks of 30, 10 and 60 %; a zero
        // total gives every slice 0 %.
        const double percent = total > 0 ? std::abs(AValues[k]) * 100 / total : 0;
        auto* mark = new TChartMark(FMarksLayer, NumberText(percent, TFloatFormat::ffFixed, 2)
                                                     + QStringLiteral(" %"), font, true);
        // Only pie marks are made draggable.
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
    FCategoryAxis->append(UniqueLabels(ALabels));
    QList<qreal> base(ABase.begin(), ABase.end());
    QList<qreal> current(ACurrent.begin(), ACurrent.end());
    FSeries1->append(base);
    FSeries3->append(current);
    QFont font;
    font.setPixelSize(10);
    // Unframed 10-pixel marks, one per text given, none of them draggable.
    for (const QString& text : ABaseMarks)
        FBaseMarks.push_back(new TChartMark(FMarksLayer, text, font, false));
    for (const QString& text : ACurrentMarks)
        FCurrentMarks.push_back(new TChartMark(FMarksLayer, text, font, false));
    FCategoryLabels->SetSets(IndexLabelSets(ALabels));
    // Bars must be visible before FitLeftAxis runs, because it takes them in only then.
    FBars->setVisible(true);
    Relayout();
    FitLeftAxis();
    UpdateAxesVisibility();
    PlaceMarks();
}

QStringList TPivotChart::PointLabels(const QLineSeries* ASeries) const
{
    // Any other series gets an empty list.
    return ASeries == FSeries4 ? FSeries4Labels : ASeries == FSeries5 ? FSeries5Labels : QStringList();
}

QStringList TPivotChart::MarkTexts(const QObject* ASeries) const
{
    const std::vector<TChartMark*>& marks =
        ASeries == FSeries1 ? FBaseMarks : ASeries == FSeries3 ? FCurrentMarks : FPieMarks;
    QStringList texts;
    // A line series or null would have picked the pie's marks above, so it gets an empty list
    // here.
    if (ASeries != FSeries1 && ASeries != FSeries3 && ASeries != FSeries2)
        return texts;
    for (const TChartMark* mark : marks)
        texts << mark->Text();
    return texts;
}

// The line's axis shows the bars' dates, or the points' own labels (the current period's
// where it has one, else the base period's).
void TPivotChart::RefreshLineAxis()
{
    const auto setRange = [this](double AFirst, double ALast) {
        // Equal ends widen by one each way: a single point at x 3 gives a range from 2 to 4.
        FLineAxis->setRange(AFirst == ALast ? AFirst - 1 : AFirst, AFirst == ALast ? ALast + 1 : ALast);
    };
    if (FLineByDate) {
        FLineLabels->Clear();
        if (!FLineDates.empty()) {
            setRange(FLineDates.front(), FLineDates.back());
            FLineLabels->SetSets(DateLabelSets(FLineDates, FLineStep, FIncrement, FDateTimeFormat, FFormat));
        }
    } else {
        // Series4's labels come first, then Series5's beyond Series4's count: 3 and 5 labels give
        // five, the last two from Series5.
        QStringList labels = FSeries4Labels;
        for (qsizetype k = labels.size(); k < FSeries5Labels.size(); ++k)
            labels << FSeries5Labels[k];
        // The range runs from index 0 to the last label; no labels give 0 to 0, which setRange
        // widens to -1 to 1.
        setRange(0, double(std::max<qsizetype>(labels.size() - 1, 0)));
        FLineLabels->SetSets(IndexLabelSets(labels));
    }
    Relayout();
    PlaceMarks();
}

// The left axis spans the values shown, from zero for bars, in round steps.
void TPivotChart::FitLeftAxis()
{
    bool any = false;
    double low = 0;
    double high = 0;
    const auto take = [&](double AValue) {
        // NaN and infinities are left out of the range.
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
        // While bars show, zero is always in the range, so the bars start from zero.
        take(0);
        for (QBarSet* set : {FSeries1, FSeries3})
            for (int k = 0; k < set->count(); ++k)
                take(set->at(k));
    }
    if (!any) {
        // When there is nothing to show, the range is 0 to 1.
        low = 0;
        high = 1;
    }
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        // A flat range widens by one each way: values all at 5 give 4 to 6.
        low -= 1;
        high += 1;
    }
    // Qt gives each label of the axis an equal share of the plot's height and shortens one
    // that is higher than its share to "…": at most five steps, fewer in a low plot. The
    // plot's height is
    // what the margins leave, less the halves of the labels at its ends: it must not hang on
    // the axis' labels, which Qt lays out anew whenever the range changes.
    const qreal labelHeight = QFontMetricsF(FLeftAxis->labelsFont()).height();
    const QMargins margins = FChart->margins();
    const qreal plotHeight = FChart->rect().height() - margins.top() - margins.bottom() - labelHeight;
    // Example: with labels 16 high and margins of 20 above and below, a 150-pixel chart leaves 94
    // for the plot, 94 / 28 gives 3, and less one that is 2 steps. A tall chart is capped at 5,
    // and a chart not yet laid out takes 5.
    const int maxSteps = plotHeight > 0 ? std::clamp(int(plotHeight / (labelHeight + LeftLabelPadding)) - 1, 1, 5) : 5;
    // The smallest step of 1, 2, 2.5 or 5 times a power of ten that needs no more; a range on
    // both sides of zero takes two steps at least.
    const double rough = (high - low) / maxSteps;
    // rough is positive here, since the range has width and maxSteps is at least 1.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    double factor = 1;
    double first = 0;
    double last = 0;
    // Each round of four tries 1, 2, 2.5 and 5 times the power before the power grows tenfold; the
    // loop ends at the latest once the step is wider than the range.
    for (int candidate = 0;; ++candidate) {
        static constexpr double Factors[] = {1.0, 2.0, 2.5, 5.0};
        factor = Factors[candidate % 4];
        if (candidate > 0 && candidate % 4 == 0)
            power *= 10;
        first = std::floor(low / (factor * power)) * factor * power;
        last = std::ceil(high / (factor * power)) * factor * power;
        // Example: 0 to 37 in 5 steps gives rough 7.4 and power 1; steps of 1, 2, 2.5 and 5 need
        // 37, 19, 15 and 8 steps, so the power becomes 10 and a step of 10 spans 0 to 40 in 4
        // steps.
        if (std::lround((last - first) / (factor * power)) <= maxSteps || factor * power > high - low)
            break;
    }
    const double step = factor * power;
    FLeftAxis->setRange(first, last);
    // The tick count is the steps plus one: 5 for 0 to 40 in steps of 10.
    FLeftAxis->setTickCount(int(std::lround((last - first) / step)) + 1);
    // As many decimals as the step needs.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step) - 1e-9)) + (factor == 2.5 ? 1 : 0), 0, 6);
    // Example: a step of 0.5 gives "%.1f", 0.25 gives one decimal plus one for the 2.5 factor,
    // "%.2f", and 10 gives "%.0f".
    FLeftAxis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
}

void TPivotChart::UpdateAxesVisibility()
{
    const bool lines = FSeries4->isVisible() || FSeries5->isVisible();
    const bool bars = FBars->isVisible();
    // When only the pie shows, there is no left axis.
    FLeftAxis->setVisible(lines || bars);
}

