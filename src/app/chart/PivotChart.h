#pragma once

#include "Conversions.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KernelTypes.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QPieSeries;
class QPieSlice;
class QValueAxis;
class TChartLegend;
class TChartMark;
class TLabelRow;

// What a legend line shows: the text and the value at the right (pie slices, series titles),
// or a point's date, value and text (the line of one cluster).
enum TLegendTextStyle { ltsRightValue, ltsXAndValueAndText };
// What the marks tip shows: the point's label and value, or its date and value.
enum TMarksTipStyle { smsLabelValue, smsXY };

// The main window's chart on Qt Charts: five series in a fixed order, their marks, the marks
// tip, a left-aligned bold title, a legend without frame, the left axis, and under the plot
// the labels of the lines (dates or point labels) or of the histogram (the clusters' names).
// Series1 (base period bars) and Series3 (current period bars) stand side by side, so they
// are the two bar sets of one bar series; Series2 is the pie; Series4 and Series5 are lines.
// Each draw clears everything, fills what the style shows and makes it active (visible).
class TPivotChart : public QObject {
    Q_OBJECT

public:
    explicit TPivotChart(QChartView* AView);
    ~TPivotChart() override;

    static const QList<QColor>& Palette();

    QChart* Chart() const { return FChart; }
    QBarSet* Series1() const { return FSeries1; }
    QPieSeries* Series2() const { return FSeries2; }
    QBarSet* Series3() const { return FSeries3; }
    QLineSeries* Series4() const { return FSeries4; }
    QLineSeries* Series5() const { return FSeries5; }
    QBarSeries* BarSeries() const { return FBars; }
    QValueAxis* LeftAxis() const { return FLeftAxis; }
    QBarCategoryAxis* CategoryAxis() const { return FCategoryAxis; }
    const TLabelRow& LineLabels() const { return *FLineLabels; }
    const TLabelRow& CategoryLabels() const { return *FCategoryLabels; }
    const TChartLegend& Legend() const { return *FLegend; }

    // The regional settings of the texts of values and dates.
    void SetFormat(const FormatSettings& AFormat) { FFormat = AFormat; }
    // Each period one colour: the lines take the colours of the bars.
    void PairLineColours();
    // Every series empty, untitled and inactive, no marks, the legend hidden, the left axis
    // back to automatic scaling.
    void Clear();

    QString Title() const { return FTitleText; }
    void SetTitle(const QString& AText);
    bool IsLegendVisible() const { return FLegendVisible; }
    void SetLegendVisible(bool AVisible);
    TLegendTextStyle LegendTextStyle() const { return FLegendTextStyle; }
    void SetLegendTextStyle(TLegendTextStyle AStyle);
    // The legend's line under its entries when some are left out; "%1" is their number.
    void SetLegendMoreText(const QString& AText);
    TMarksTipStyle MarksTipStyle() const { return FMarksTipStyle; }
    void SetMarksTipStyle(TMarksTipStyle AStyle) { FMarksTipStyle = AStyle; }
    // The text the marks tip shows now; empty while it is hidden.
    QString MarksTipText() const { return FTipText; }
    static constexpr int MarksTipHideDelay = 10000;

    // The bottom axis of the lines: the date-time label format and the least distance
    // between two labels in days (0: as the labels fit) for the time step of the bars.
    void FormatBottomAxis(TBarType AStep);
    QString DateTimeFormat() const { return FDateTimeFormat; }
    double Increment() const { return FIncrement; }
    // The labels' angle under the plot in degrees (counter-clockwise) and their separation in
    // percent.
    void SetBottomAxisLabels(int AAngle, int ASeparation);
    int BottomLabelsAngle() const;

    // Series4 over time: one point per bar at the bar's date; activates it.
    void DrawLine(const std::vector<TDateTime>& ADates, const std::vector<double>& AValues, TBarType AStep);
    // A line whose points stand at 0, 1, 2 ... with their labels; activates it.
    void DrawLabelledLine(QLineSeries* ASeries, const std::vector<double>& AValues, const QStringList& ALabels,
                          const QString& ATitle);
    // Series2: one slice per value with its label, and its percentage as mark; the legend
    // writes each value as AValueTexts gives it. Activates it.
    void DrawPie(const std::vector<double>& AValues, const QStringList& ALabels, const QStringList& AValueTexts);
    // Series1 and Series3 side by side: per category a base and a current bar with marks.
    void DrawHistogram(const QString& ABaseTitle, const QString& ACurrentTitle, const QStringList& ALabels,
                       const std::vector<double>& ABase, const QStringList& ABaseMarks,
                       const std::vector<double>& ACurrent, const QStringList& ACurrentMarks);

    QStringList PointLabels(const QLineSeries* ASeries) const;
    // The texts of the marks of a bar set or of the pie, in point order.
    QStringList MarkTexts(const QObject* ASeries) const;
    // The marks of the pie, which the user can drag.
    const std::vector<TChartMark*>& PieMarks() const { return FPieMarks; }

    QString ValueText(double AValue) const;

    static constexpr qreal BarWidth = 0.7;
    // The pie's diameter as a share of the plot's smaller side, where its marks have room.
    static constexpr qreal PieSize = 0.62;
    static constexpr qreal Padding = 10;
    // The least width the legend leaves to the plot and its left axis.
    static constexpr qreal MinPlotWidth = 150;

private:
    // Up to ADigits decimals, trailing zeros dropped: "12.5", "1,234", "3.14".
    QString NumberText(double AValue, TFloatFormat AKind, int ADigits) const;
    void Relayout();
    void PlaceMarks();
    void PlaceLabels(const QRectF& APlot);
    void PlaceBarMarks();
    void PlacePieMarks(const QRectF& APlot);
    // Where marks may stand: the chart within its padding, below the title, left of the legend.
    QRectF MarksRoom() const;
    // Shows the marks in the order given, leaving out each that would cover one shown.
    static void HideOverlappingMarks(const std::vector<TChartMark*>& AMarks);
    // The left axis spans the values shown in round steps, as many as its labels have room
    // for in the plot's height.
    void FitLeftAxis();
    void UpdateAxesVisibility();
    void RefreshLineAxis();
    void UpdateLegendEntries();
    QString XText(const QLineSeries* ASeries, int AIndex) const;
    void ShowTip(const QString& AText);
    void HideTip();
    void LineHovered(const QLineSeries* ASeries, const QPointF& APoint, bool AState);
    void BarHovered(const QBarSet* ASet, bool AState, int AIndex);
    void SliceHovered(QPieSlice* ASlice, bool AState);

    QChartView* FView;
    QChart* FChart;
    QBarSet* FSeries1;
    QPieSeries* FSeries2;
    QBarSet* FSeries3;
    QLineSeries* FSeries4;
    QLineSeries* FSeries5;
    QBarSeries* FBars;
    QValueAxis* FLeftAxis;
    // The axes of the lines and of the bars place the points; their labels are the rows below.
    QValueAxis* FLineAxis;
    QBarCategoryAxis* FCategoryAxis;
    TLabelRow* FLineLabels;
    TLabelRow* FCategoryLabels;
    QGraphicsSimpleTextItem* FTitle;
    TChartLegend* FLegend;
    // The parent of every mark: clearing the marks frees its children.
    QGraphicsRectItem* FMarksLayer;
    std::vector<TChartMark*> FBaseMarks;
    std::vector<TChartMark*> FCurrentMarks;
    std::vector<TChartMark*> FPieMarks;

    FormatSettings FFormat;
    QString FTitleText;
    bool FLegendVisible = false;
    TLegendTextStyle FLegendTextStyle = ltsRightValue;
    TMarksTipStyle FMarksTipStyle = smsLabelValue;
    QString FTipText;
    QTimer FTipTimer;
    QString FDateTimeFormat;
    double FIncrement = 0;
    // The line's bars and step while Series4 shows a cluster over time.
    std::vector<TDateTime> FLineDates;
    TBarType FLineStep = btDay;
    bool FLineByDate = false;
    QStringList FSeries4Labels;
    QStringList FSeries5Labels;
};
