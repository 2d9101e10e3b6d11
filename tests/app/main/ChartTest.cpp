/*
 * Drives the main window through AppFixture to check what the pivot chart draws for each
 * selection, style, rate and time step. It covers titles built from filters, column and rate, and
 * pies of a column when there is no time column. It also covers lines over time with their axis
 * format and legend rule, period-comparison lines and histograms, and pie labels, marks and legend
 * texts. Each test opens a data set, usually shows the window at 1200 by 800, then clicks as a
 * user would or sets Form1's fields and calls its chart methods directly. It then reads back
 * TPivotChart's series. The helpers flatten slices and legend entries into lists, so a whole chart
 * compares in one assertion.
 */
#include "AppFixture.h"

#include "ChartLabelRow.h"
#include "ChartLegend.h"
#include "ChartMark.h"
#include "Conversions.h"
#include "PivotChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>

#include <algorithm>
#include <functional>

namespace {

class ChartTest : public AppFixture {
protected:
    // Gives each test the same laid-out window, so label placement and mark positions do not
    // depend on the platform's default size.
    void ShowWindow()
    {
        Form1->FIsFirstActivate = false;
        Form1->resize(1200, 800);
        Form1->show();
        // Clicks land only on an exposed window, hence the wait; GenerousWaitMs bounds it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
    }

    // A register without a date column: Region and Manager by Amount.
    void OpenWithoutTime()
    {
        const QString data = WriteFile(QStringLiteral("Plain.csv"),
                                       {"Region,Manager,Amount", "North,Ann,100", "South,Bob,200", "North,Bob,50",
                                        "East,Ann,75", "South,Cid,300"});
        // An empty date column name opens the register without a time column, which the assertion
        // below confirms. Sums are then North 150, South 500 and East 75.
        Form1->OpenData(WriteProject(QStringLiteral("Plain.qlm"), data, QString(), QStringLiteral("Amount"),
                                     {"Region", "Manager"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        ASSERT_FALSE(Kernel().IsTimeUsed());
    }

    // Two customers over January and February 2024: one name longer than any label, amounts
    // that the short form writes with K and M.
    void OpenCustomers()
    {
        // Bob's February amount of 999.96 tests rounding in the short form. The long name's
        // January and February amounts become 1.5K and 2.5M.
        const QString data = WriteFile(
            QStringLiteral("Customers.csv"),
            {"Date,Customer,Amount",
             "1/10/2024,\"Northern Lights Trading Company of Greater Anchorage and the Yukon Territory\",1500",
             "2/10/2024,\"Northern Lights Trading Company of Greater Anchorage and the Yukon Territory\",2500000",
             "1/12/2024,Bob,800", "2/12/2024,Bob,999.96"});
        Form1->OpenData(WriteProject(QStringLiteral("Customers.qlm"), data, QStringLiteral("Date"),
                                     QStringLiteral("Amount"), {"Date", "Customer"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // Slice order follows the series, so comparing the list also checks the order of the clusters.
    static QStringList SliceLabels(const QPieSeries* APie)
    {
        QStringList labels;
        for (const QPieSlice* slice : APie->slices())
            labels << slice->label();
        return labels;
    }

    static QList<double> SliceValues(const QPieSeries* APie)
    {
        QList<double> values;
        for (const QPieSlice* slice : APie->slices())
            values << slice->value();
        return values;
    }

    // An entry's columns are joined with '|', so an empty last column shows as a trailing bar, as
    // in "2024 Jan|425.75|".
    static QStringList LegendTexts(const TPivotChart& AChart)
    {
        QStringList texts;
        for (const TLegendEntry& entry : AChart.Legend().Entries())
            texts << entry.Columns.join(QLatin1Char('|'));
        return texts;
    }

    TPivotChart& Chart() const { return Form1->PivotChart(); }
    // Formats in the kernel's own date format, as the chart writes period names, so expectations
    // match whatever format the data set uses.
    QString Date(int AYear, int AMonth, int ADay) const
    {
        return DateToStr(EncodeDate(AYear, AMonth, ADay), Kernel().Format());
    }
};

TEST_F(ChartTest, TitleNamesTheFiltersTheColumnAndTheRate)
{
    OpenSales();
    ShowWindow();
    // The click only makes North the pending candidate; the last filter button applies it, after
    // which the first button reads "Clear filters".
    const auto applyNorth = [this] {
        ClickCluster("Region", "North");
        ClickLastFilterButton();
    };
    // A title lists applied filters or the candidate, then the selected column, then " - " and the
    // rate. For example, North applied and Manager selected gives "North (Region), Manager - Sum".
    const struct {
        const char* Case;
        // What the user selects, starting from the bar without filters and All selected.
        std::function<void()> Select;
        QAction* Rate;
        QStringList Buttons;
        const char* Title;
    } cases[] = {
        {"All without filters", [] {}, Ui().acRateSum, {"All"}, "All - Sum"},
        {"filters in force",
         [&] {
             applyNorth();
             ClickCluster("Manager", "Ann");
             ClickLastFilterButton();
         },
         Ui().acRateSum, {"Clear filters", "North (Region)", "Ann (Manager)"}, "North (Region), Ann (Manager) - Sum"},
        {"a pending candidate", [&] { ClickCluster("Region", "North"); }, Ui().acRateCount, {"All", "North (Region)"},
         "North (Region) - Count"},
        {"a column", [&] { ClickColumnHeader("Region"); }, Ui().acRateAverage, {"All"}, "Region - Average"},
        {"a column under a filter",
         [&] {
             applyNorth();
             ClickColumnHeader("Manager");
         },
         Ui().acRateSum, {"Clear filters", "North (Region)"}, "North (Region), Manager - Sum"},
        {"share by sum", [] {}, Ui().acRateShareSum, {"All"}, "All - Share by Sum, %"},
        {"share by count", [&] { ClickColumnHeader("Region"); }, Ui().acRateShareCount, {"All"},
         "Region - Share by Count, %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // "All" or "Clear filters": no filter, no candidate, All selected.
        ClickFilterButton(0);
        c.Select();
        // The rate is chosen after the selection, since the test expects it to redraw the title of
        // whatever is selected.
        c.Rate->trigger();
        EXPECT_EQ(FilterButtonTexts(), c.Buttons);
        EXPECT_EQ(Chart().Title(), QString::fromUtf8(c.Title));
    }
}

TEST_F(ChartTest, WithoutATimeColumnEverySelectionShowsThePieOfItsColumn)
{
    OpenWithoutTime();
    ShowWindow();
    TParameter* region = UsedColumn(QStringLiteral("Region"));
    // A period-comparison style is set first to show that, without time, selecting a column
    // switches the style to the pie.
    Form1->FDiagramParameterType = csCompareHistogram;

    // The column itself.
    ClickColumnHeader("Region");
    EXPECT_EQ(Form1->FDiagramParameterType, csPie);
    EXPECT_TRUE(Chart().Series2()->isVisible());
    EXPECT_FALSE(Chart().BarSeries()->isVisible());
    EXPECT_FALSE(Chart().Series4()->isVisible());
    QStringList names;
    QList<double> sums;
    // Under the Sum rate each slice's value is its cluster's Sum, in the column's cluster order.
    for (const TCluster* cluster : region->Clusters) {
        names << cluster->Name;
        sums << double(cluster->Sum);
    }
    EXPECT_EQ(SliceLabels(Chart().Series2()), names);
    EXPECT_EQ(SliceValues(Chart().Series2()), sums);
    EXPECT_EQ(Chart().Title(), "Region - Sum");
    EXPECT_TRUE(Chart().IsLegendVisible());

    // A cell of the column, pending as a filter: the same pie, the candidate left out.
    ClickCluster("Region", "North");
    ASSERT_EQ(FilterButtonTexts(), QStringList({"All", "North (Region)"}));
    // The candidate stays a slice, and the title stays that of the column.
    EXPECT_EQ(SliceLabels(Chart().Series2()), names);
    EXPECT_EQ(Chart().Title(), "Region - Sum");

    // Under a filter of another column.
    ClickCluster("Manager", "Ann");
    ClickLastFilterButton();
    ClickCluster("Region", "North");
    ASSERT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "Ann (Manager)", "North (Region)"}));
    EXPECT_EQ(Chart().Title(), "Ann (Manager), Region - Sum");

    // "Clear filters" selects All, which stands for the first column then.
    ClickFilterButton(0);
    ASSERT_EQ(Form1->SelectedCluster(), Kernel().All());
    EXPECT_EQ(Chart().Title(), "All, Region - Sum");
    EXPECT_EQ(SliceLabels(Chart().Series2()), names);
    // A null override cursor means any busy cursor set while drawing has been restored.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChartTest, LineOfAClusterOverTimeWithItsAxisFormatAndLegendRule)
{
    OpenSales();
    ShowWindow();
    // Bars is the number of points on the line. Increment is the axis step in days: a week is 7, a
    // month 30 and a year 365. The legend is shown only where the bar count is small, so with 54
    // daily bars it is hidden.
    const struct {
        TBarType Step;
        int Bars;
        const char* Format;
        double Increment;
        bool Legend;
    } cases[] = {
        // Fifty-four days from 5 January to 27 February: too many bars for a legend.
        {btAuto, 54, "dd mmm yyyy", 0, false},
        {btDay, 54, "dd mmm yyyy", 0, false},
        {btWeek, 9, "dd mmm yyyy", 7, true},
        {btMonth, 2, "yyyy mmm", 30, true},
        {btYear, 1, "yyyy", 365, true},
    };
    for (const auto& c : cases) {
        Form1->FBarType = c.Step;
        // Resetting the selection in each case makes every step draw All's line rather than a
        // cluster left by an earlier step.
        Form1->FSelectedObject = Kernel().All();
        Form1->RedrawChart();
        // Queued layout must run before the label row is read, since which labels are shown
        // depends on the laid-out width.
        QApplication::processEvents();
        EXPECT_TRUE(Chart().Series4()->isVisible());
        EXPECT_EQ(Chart().Series4()->count(), c.Bars) << c.Format;
        EXPECT_EQ(Chart().DateTimeFormat(), c.Format);
        EXPECT_EQ(Chart().Increment(), c.Increment);
        EXPECT_EQ(Chart().IsLegendVisible(), c.Legend) << c.Bars;
        EXPECT_EQ(Chart().MarksTipStyle(), smsXY);
        EXPECT_EQ(Chart().LegendTextStyle(), ltsXAndValueAndText);
        // Every label shown names the date of a bar and stands at it.
        const QStringList shown = Chart().LineLabels().ShownLabels();
        EXPECT_FALSE(shown.isEmpty());
        QStringList barLabels;
        // Each point is formatted as the axis formats it, so a shown label must equal one bar's
        // date text.
        for (const QPointF& point : Chart().Series4()->points())
            barLabels << FormatDateTime(Chart().DateTimeFormat(), point.x(), Kernel().Format());
        for (const QString& label : shown)
            EXPECT_TRUE(barLabels.contains(label)) << label.toStdString();
    }
    // The last case in the table set btYear, so the Year action is the one left checked.
    EXPECT_EQ(Ui().acYear->isChecked(), true);
    EXPECT_TRUE(Ui().acChartLine->isChecked());
    EXPECT_TRUE(Ui().spLine->isChecked());

    // By month: the two months' sums at the months' first days, listed in the legend.
    Form1->FBarType = btMonth;
    Form1->RedrawChart();
    const QList<QPointF> points = Chart().Series4()->points();
    ASSERT_EQ(points.size(), 2);
    // A point's x is the date's day number, as EncodeDate gives it, so the month's point stands on
    // its first day.
    EXPECT_EQ(points[0], QPointF(EncodeDate(2024, 1, 1), 425.75));
    EXPECT_EQ(points[1], QPointF(EncodeDate(2024, 2, 1), 610));
    EXPECT_EQ(LegendTexts(Chart()), QStringList({"2024 Jan|425.75|", "2024 Feb|610|"}));
    // A single line takes the current-period colour that the period-comparison styles use.
    EXPECT_EQ(Chart().Series4()->color(), Chart().Series3()->color());

    // The marks tip shows the date and value of the point nearest the pointer, for 10 s.
    emit Chart().Series4()->hovered(QPointF(EncodeDate(2024, 1, 30), 500), true);
    EXPECT_EQ(Chart().MarksTipText(), "2024 Feb 610");
    EXPECT_EQ(TPivotChart::MarksTipHideDelay, 10000);
    // Leaving the series clears the tip at once.
    emit Chart().Series4()->hovered(QPointF(EncodeDate(2024, 1, 30), 500), false);
    EXPECT_EQ(Chart().MarksTipText(), "");
}

TEST_F(ChartTest, CompareLinesShareTheirPlacesAndCarryThePeriodsTitles)
{
    OpenSales();
    ShowWindow();
    // The style is set before the click, so the click itself draws the comparison.
    Form1->FDiagramClusterType = csCompareLines;
    // The cell's cluster becomes the pending filter.
    ClickCluster("Region", "North");
    ASSERT_EQ(FilterButtonTexts(), QStringList({"All", "North (Region)"}));
    // Current period: 1 to 27 February; base period: 1 to 27 January; a bar a day.
    QLineSeries* current = Chart().Series4();
    QLineSeries* base = Chart().Series5();
    EXPECT_TRUE(current->isVisible());
    EXPECT_TRUE(base->isVisible());
    ASSERT_EQ(current->count(), 27);
    ASSERT_EQ(base->count(), 27);
    for (int k = 0; k < 27; ++k) {
        // Both periods use the day's index within the period, 0 to 26, as x, so the two lines
        // align day by day rather than by date.
        EXPECT_EQ(current->at(k).x(), k);
        EXPECT_EQ(base->at(k).x(), k);
    }
    EXPECT_EQ(current->at(5).y(), 20);
    EXPECT_EQ(current->at(19).y(), 90);
    EXPECT_EQ(base->at(4).y(), 100.5);
    EXPECT_EQ(base->at(16).y(), 50);
    EXPECT_EQ(current->name(), Date(2024, 2, 1) + " - " + Date(2024, 2, 27));
    EXPECT_EQ(base->name(), Date(2024, 1, 1) + " - " + Date(2024, 1, 27));
    EXPECT_EQ(Chart().PointLabels(current).first(), "01 Feb 2024");
    EXPECT_EQ(Chart().PointLabels(base).first(), "01 Jan 2024");
    EXPECT_EQ(Chart().DateTimeFormat(), "dd mmm yyyy");
    EXPECT_EQ(Chart().Title(), "North (Region) - Sum");
    EXPECT_TRUE(Chart().IsLegendVisible());
    EXPECT_EQ(LegendTexts(Chart()), QStringList({current->name(), base->name()}));
    EXPECT_EQ(current->color(), Chart().Series3()->color());
    // The base period takes Series1's colour and the current period Series3's, as in the
    // histogram, and the two must differ.
    EXPECT_EQ(base->color(), Chart().Series1()->color());
    EXPECT_NE(Chart().Series1()->color(), Chart().Series3()->color());
    EXPECT_TRUE(Ui().acChartCompareLines->isChecked());
    EXPECT_TRUE(Ui().spCompareLines->isChecked());
    // x 4.2 is nearest index 4, the fifth day of the base period, so the tip reads 5 January with
    // 100.5.
    emit base->hovered(QPointF(4.2, 90), true);
    EXPECT_EQ(Chart().MarksTipText(), "05 Jan 2024 100.5");
}

TEST_F(ChartTest, HistogramPutsEachClustersBasePeriodBesideItsCurrentPeriod)
{
    OpenCustomers();
    ShowWindow();
    TParameter* customer = UsedColumn(QStringLiteral("Customer"));
    Form1->FDiagramParameterType = csCompareHistogram;
    // Both customers' last sales are on the 12th, so the current period is 1 to 12 February and
    // the base period is 1 to 12 January.
    ClickColumnHeader("Customer");
    EXPECT_TRUE(Chart().BarSeries()->isVisible());
    EXPECT_FALSE(Chart().Series2()->isVisible());
    QStringList labels;
    QStringList baseMarks;
    QStringList currentMarks;
    for (const TCluster* cluster : customer->Clusters) {
        // Category names are cut to their first 29 characters, so the long customer reads
        // "Northern Lights Trading Compa".
        labels << cluster->Name.left(29);
        // Marks use the KMB short form followed by a space. For example, 1500 becomes "1.5K " and
        // 2500000 becomes "2.5M ".
        baseMarks << FloatToKMB(double(cluster->BasePeriod()->Sum), Kernel().Format());
        currentMarks << FloatToKMB(double(cluster->CurrentPeriod()->Sum), Kernel().Format());
    }
    EXPECT_EQ(Chart().CategoryAxis()->categories(), labels);
    EXPECT_TRUE(labels.contains("Northern Lights Trading Compa"));
    EXPECT_EQ(Chart().MarkTexts(Chart().Series1()), baseMarks);
    EXPECT_EQ(Chart().MarkTexts(Chart().Series3()), currentMarks);
    EXPECT_TRUE(currentMarks.contains("2.5M "));
    EXPECT_TRUE(baseMarks.contains("1.5K "));
    // 999.96 is not above a thousand before it is rounded.
    EXPECT_TRUE(currentMarks.contains("1000 "));
    EXPECT_EQ(Chart().Series1()->label(), Date(2024, 1, 1) + " - " + Date(2024, 1, 12));
    EXPECT_EQ(Chart().Series3()->label(), Date(2024, 2, 1) + " - " + Date(2024, 2, 12));
    // Names are turned 45 degrees and packed without extra space between them.
    EXPECT_EQ(Chart().BottomLabelsAngle(), 45);
    EXPECT_EQ(Chart().CategoryLabels().Separation(), 0);
    EXPECT_EQ(LegendTexts(Chart()), QStringList({Chart().Series1()->label(), Chart().Series3()->label()}));
    EXPECT_EQ(Chart().Title(), "Customer - Sum");
    EXPECT_TRUE(Ui().acChartCompareHistogram->isChecked());
}

TEST_F(ChartTest, PieLabelsKeep55CharactersAndItsMarksThePercentages)
{
    OpenCustomers();
    ShowWindow();
    Form1->FDiagramParameterType = csPie;
    // Each customer has two rows, so with the Count rate both slices are 2, and each mark reads 50
    // %.
    Form1->FRateType = rtCount;
    ClickColumnHeader("Customer");
    QApplication::processEvents();
    // Pie labels keep 55 characters, more than the histogram's 29.
    EXPECT_EQ(SliceLabels(Chart().Series2()),
              QStringList({"Northern Lights Trading Company of Greater Anchorage an", "Bob"}));
    EXPECT_EQ(SliceValues(Chart().Series2()), QList<double>({2, 2}));
    EXPECT_EQ(Chart().MarkTexts(Chart().Series2()), QStringList({"50 %", "50 %"}));
    EXPECT_EQ(LegendTexts(Chart()),
              QStringList({"Northern Lights Trading Company of Greater Anchorage an|2", "Bob|2"}));
    EXPECT_EQ(Chart().Title(), "Customer - Count");
    // A slice's colour is the palette entry at the slice's index.
    EXPECT_EQ(Chart().Series2()->slices()[1]->color(), TPivotChart::Palette()[1]);
    emit Chart().Series2()->hovered(Chart().Series2()->slices()[1], true);
    EXPECT_EQ(Chart().MarksTipText(), "Bob 2");

    // A mark the user drags keeps its place beside its slice when the chart is laid out again.
    TChartMark* mark = Chart().PieMarks().front();
    EXPECT_TRUE(mark->flags() & QGraphicsItem::ItemIsMovable);
    // The window is first restored to its normal state, so the resizes below take effect.
    Form1->showNormal();
    Form1->resize(1200, 800);
    QApplication::processEvents();
    const QPointF before = mark->pos();
    // The drag is simulated by moving the mark by an offset of 30 right and 20 up.
    mark->setPos(before + QPointF(30, -20));
    Form1->resize(1000, 700);
    QApplication::processEvents();
    // At the smaller size the slice moves, and the mark moves with it.
    const QPointF moved = mark->pos();
    Form1->resize(1200, 800);
    QApplication::processEvents();
    // Back at the first size, the mark stands at its old place plus the same offset, so the offset
    // is kept relative to the slice.
    EXPECT_EQ(mark->pos(), before + QPointF(30, -20));
    EXPECT_NE(moved, mark->pos());
}

// The legend writes a pie's amounts as the info panel does: to the cent, with the currency.
TEST_F(ChartTest, ThePieLegendWritesAmountsToTheCent)
{
    OpenSales();
    ShowWindow();
    ClickColumnHeader("Region");
    QApplication::processEvents();
    const QStringList legend = LegendTexts(Chart());
    // Amounts carry the currency sign and two decimals, even where whole, as South's $560.00
    // shows.
    EXPECT_TRUE(legend.contains("North|$260.50")) << legend.join(' ').toStdString();
    EXPECT_TRUE(legend.contains("South|$560.00")) << legend.join(' ').toStdString();
}

TEST_F(ChartTest, APieSliceWithoutRowsHasNoMarkButKeepsItsLegendLine)
{
    OpenSales();
    ShowWindow();
    // West was sold by Bob alone: under it Ann and Cid count no row.
    ClickCluster("Region", "West");
    ClickLastFilterButton();
    // The Manager pie under the West filter has one slice per manager, including those with no
    // rows under the filter.
    ClickColumnHeader("Manager");
    Ui().acRateCount->trigger();
    QApplication::processEvents();
    const TParameter* manager = UsedColumn(QStringLiteral("Manager"));
    QList<double> counts;
    QStringList legend;
    for (const TCluster* cluster : manager->Clusters) {
        counts << cluster->Count;
        legend << cluster->Name + "|" + QString::number(cluster->Count);
    }
    ASSERT_EQ(SliceValues(Chart().Series2()), counts);
    // Asserting two zero counts makes sure both the hidden-mark case and the shown-mark case are
    // exercised.
    ASSERT_EQ(std::count(counts.begin(), counts.end(), 0.0), 2);
    const std::vector<TChartMark*>& marks = Chart().PieMarks();
    ASSERT_EQ(marks.size(), std::size_t(counts.size()));
    for (std::size_t k = 0; k < marks.size(); ++k)
        EXPECT_EQ(marks[k]->isVisible(), counts[qsizetype(k)] != 0) << manager->Clusters[k]->Name.toStdString();
    EXPECT_EQ(LegendTexts(Chart()), legend);
    EXPECT_EQ(Chart().Title(), "West (Region), Manager - Count");
}

TEST_F(ChartTest, StylesMoveTheSelectionBetweenAColumnAndACluster)
{
    OpenSales();
    ShowWindow();
    TParameter* region = UsedColumn(QStringLiteral("Region"));
    TCluster* north = ShownCluster(QStringLiteral("Region"), QStringLiteral("North"));

    // "Pie Chart" with a cell selected selects its column.
    Form1->FSelectedObject = north;
    // The action is called directly on a selected cell, and switching to the pie moves the
    // selection to the cell's column.
    Form1->acChartPieExecute();
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), region);
    EXPECT_EQ(Form1->FDiagramParameterType, csPie);
    // The cluster style is left as it was; only the column style becomes the pie.
    EXPECT_EQ(Form1->FDiagramClusterType, csLine);

    // "Line" with a column selected selects a cluster of it, and draws its line.
    Form1->acChartLineExecute();
    // With a column selected, "Line" moves the selection to the column's first cluster.
    EXPECT_EQ(Form1->FSelectedObject.Cluster(), region->Clusters.front());
    EXPECT_EQ(Form1->FDiagramClusterType, csLine);
    EXPECT_TRUE(Chart().Series4()->isVisible());
    EXPECT_TRUE(Ui().acChartLine->isChecked());
    EXPECT_FALSE(Ui().acChartPie->isChecked());

    // "Compare periods, histogram" with a cell selected selects its column too.
    Form1->acChartCompareHistogramExecute();
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), region);
    EXPECT_EQ(Form1->FDiagramParameterType, csCompareHistogram);

    // A cell of the time column under the pie style draws a line and checks "Line".
    TCluster* day = Kernel().ParameterTime()->Clusters.back();
    Form1->FDiagramClusterType = csPie;
    // Clicking a time cluster while the cluster style is the pie replaces that style with the
    // line, and the checks follow.
    ClickCluster(day);
    EXPECT_EQ(Form1->FDiagramClusterType, csLine);
    EXPECT_TRUE(Chart().Series4()->isVisible());
    EXPECT_TRUE(Ui().acChartLine->isChecked());
    EXPECT_TRUE(Ui().spLine->isChecked());
    EXPECT_FALSE(Ui().spPie->isChecked());

    // Nothing selected: no style is checked.
    Form1->FSelectedObject = {};
    // SyncActionChecks recomputes the checks from the empty selection, so all four style actions
    // end unchecked.
    Form1->SyncActionChecks();
    for (QAction* action : {Ui().acChartLine, Ui().acChartPie, Ui().acChartCompareLines, Ui().acChartCompareHistogram})
        EXPECT_FALSE(action->isChecked()) << action->objectName().toStdString();
}

TEST_F(ChartTest, RateAndStepActionsRedrawTheSelectedColumnAndHideLegendActsAtOnce)
{
    OpenSales();
    TParameter* region = UsedColumn(QStringLiteral("Region"));
    Form1->FSelectedObject = region;
    Form1->FDiagramParameterType = csPie;
    Ui().acRateCount->trigger();
    EXPECT_EQ(Form1->FRateType, rtCount);
    QList<double> counts;
    for (const TCluster* cluster : region->Clusters)
        counts << cluster->Count;
    // Triggering the rate redraws the selected column at once, so the slices already hold each
    // region's Count.
    EXPECT_EQ(SliceValues(Chart().Series2()), counts);
    EXPECT_TRUE(Ui().acRateCount->isChecked());
    EXPECT_FALSE(Ui().acRateSum->isChecked());
    EXPECT_EQ(Chart().Title(), "Region - Count");
    Ui().acWeek->trigger();
    EXPECT_EQ(Form1->FBarType, btWeek);
    EXPECT_TRUE(Ui().acWeek->isChecked());
    EXPECT_FALSE(Ui().acAutomatic->isChecked());

    EXPECT_TRUE(Chart().IsLegendVisible());
    Ui().acHideLegend->trigger();
    EXPECT_FALSE(Chart().IsLegendVisible());
    // A redraw does not bring the legend back; only a second trigger of the action does.
    Form1->RedrawChart();
    EXPECT_FALSE(Chart().IsLegendVisible());
    Ui().acHideLegend->trigger();
    EXPECT_TRUE(Chart().IsLegendVisible());
}

TEST_F(ChartTest, AColumnWithoutAShownClusterDrawsOnlyItsTitle)
{
    OpenSales();
    TParameter* region = UsedColumn(QStringLiteral("Region"));
    for (TChartStyle style : {csPie, csCompareHistogram}) {
        Form1->FDiagramParameterType = style;
        Form1->FSelectedObject = region;
        // Passing no cluster leaves the title to be drawn while the pie and bar series stay
        // hidden, for both column styles.
        Form1->DrawChart(nullptr);
        EXPECT_EQ(Chart().Title(), "Region - Sum");
        EXPECT_FALSE(Chart().Series2()->isVisible());
        EXPECT_FALSE(Chart().BarSeries()->isVisible());
    }
    Form1->FSelectedObject = region->Clusters.front();
    Form1->DrawChart(nullptr);
    // With a cluster selected and no cluster passed, the line is hidden too.
    EXPECT_FALSE(Chart().Series4()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChartTest, WholeStatisticsDrawsTheLineOfAll)
{
    OpenSales();
    TParameter* region = UsedColumn(QStringLiteral("Region"));
    Form1->FSelectedObject = region;
    Form1->FDiagramParameterType = csPie;
    Form1->FBarType = btMonth;
    // Whole statistics turns the column selection into a cluster selection, and with the month
    // step draws All's two monthly points.
    Form1->acWholeStatExecute();
    EXPECT_EQ(Form1->SelectedType(), stCluster);
    EXPECT_TRUE(Chart().Series4()->isVisible());
    EXPECT_EQ(Chart().Series4()->points(),
              QList<QPointF>({{EncodeDate(2024, 1, 1), 425.75}, {EncodeDate(2024, 2, 1), 610}}));
}

}  // namespace
