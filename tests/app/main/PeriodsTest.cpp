/*
 * Tests the period comparisons of the main window. These are the day, week, month and year
 * presets, the Compare dialog that edits both periods, and Customize Period, which adds a named
 * period to the time column. The fixture opens small registers through a project and reads the
 * kernel's four bounds as one comparable value. Each modal dialog is answered before the action
 * that shows it, and cases open a source before they act.
 */
#include "AppFixture.h"

#include "fComparePeriods.h"
#include "PivotChart.h"
#include "fPeriods.h"

#include <QBarSeries>
#include <QDateEdit>
#include <QLineSeries>
#include <QPushButton>

#include <optional>

namespace {

class PeriodsTest : public AppFixture {
protected:
    // A register whose rows end at ALastRow: Date, Region, Amount.
    void OpenRegister(const QStringList& ARows, bool AWithTime = true)
    {
        // Region becomes the second column and Amount the money column. Without time the project
        // names no date column and uses only Region.
        QStringList lines = {"Date,Region,Amount"};
        lines << ARows;
        const QString data = WriteFile(QStringLiteral("Register.csv"), lines);
        Form1->OpenData(WriteProject(QStringLiteral("Register.qlm"), data,
                                     AWithTime ? QStringLiteral("Date") : QString(), QStringLiteral("Amount"),
                                     AWithTime ? QStringList{"Date", "Region"} : QStringList{"Region"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    QStringList CheckedComparisons() const
    {
        // The five comparison actions, in this order. The tests expect exactly one checked, so a
        // preset that left another checked shows here.
        QStringList checked;
        for (QAction* action : {Ui().acCompare, Ui().acCompareCurDayYesterday, Ui().acCompareCurWeekSameLastWeek,
                                Ui().acCompareCurMonthSameLastMonth, Ui().acCompareCurYearSameLastYear})
            if (action->isChecked())
                checked << action->objectName();
        return checked;
    }

    struct TBounds {
        TDateTime CurFrom, CurTo, BaseFrom, BaseTo;
        // Defaulted == lets one EXPECT_EQ compare all four bounds.
        bool operator==(const TBounds&) const = default;
    };
    TBounds Bounds() const
    {
        return {Kernel().CurPeriodFrom(), Kernel().CurPeriodTo(), Kernel().BasePeriodFrom(), Kernel().BasePeriodTo()};
    }

    TCluster* CustomizePeriod(QDate AFrom, QDate ATo)
    {
        fmPeriods->deFrom()->setDate(AFrom);
        fmPeriods->deTo()->setDate(ATo);
        // The count before lets the helper check that OK added exactly one cluster, which is then
        // the last shown. The dates are set on fmPeriods before the action shows it.
        const std::size_t before = Kernel().ParameterTime()->Clusters.size();
        AnswerNextModal([](QWidget* ADialog) { ClickDialogButton(ADialog, "btOK"); });
        Form1->acCustomizePeriodExecute();
        const std::vector<TCluster*>& clusters = Kernel().ParameterTime()->Clusters;
        EXPECT_EQ(clusters.size(), before + 1);
        return clusters.back();
    }
};

TEST_F(PeriodsTest, PresetsCompareTheLastDayWeekMonthOrYearWithTheOneBefore)
{
    // 10:30 is the time of the last row in the day case; the day preset keeps it in all four
    // bounds.
    const TDateTime time = EncodeTime(10, 30, 0);
    // Bounds run current from, current to, base from, base to. March 2016 compares with February's
    // 29 days. 29 February 2016 gives a base ending 28 February 2015. A Monday gives one-day spans
    // a week apart.
    const struct {
        const char* Case;
        QStringList Rows;
        void (TForm1::*Preset)();
        bool ColumnSelected;
        TBounds Expected;
        const char* Checked;
    } cases[] = {
        {"month preset on 31 March 2016",
         {"2/10/2016,North,1", "3/31/2016,South,2"},
         &TForm1::acCompareCurMonthSameLastMonthExecute,
         false,
         {EncodeDate(2016, 3, 1), EncodeDate(2016, 3, 31), EncodeDate(2016, 2, 1), EncodeDate(2016, 2, 29)},
         "acCompareCurMonthSameLastMonth"},
        {"week preset on a Monday",
         {"3/1/2016,North,1", "3/14/2016,South,2"},
         &TForm1::acCompareCurWeekSameLastWeekExecute,
         true,
         {EncodeDate(2016, 3, 14), EncodeDate(2016, 3, 14), EncodeDate(2016, 3, 7), EncodeDate(2016, 3, 7)},
         "acCompareCurWeekSameLastWeek"},
        {"year preset on 29 February 2016",
         {"12/1/2015,North,1", "2/29/2016,South,2"},
         &TForm1::acCompareCurYearSameLastYearExecute,
         true,
         {EncodeDate(2016, 1, 1), EncodeDate(2016, 2, 29), EncodeDate(2015, 1, 1), EncodeDate(2015, 2, 28)},
         "acCompareCurYearSameLastYear"},
        {"day preset at a time of day",
         {"3/14/2016 9:00,North,1", "3/15/2016 10:30,South,2"},
         &TForm1::acCompareCurDayYesterdayExecute,
         false,
         {EncodeDate(2016, 3, 15) + time, EncodeDate(2016, 3, 15) + time, EncodeDate(2016, 3, 14) + time,
          EncodeDate(2016, 3, 14) + time},
         "acCompareCurDayYesterday"},
    };
    for (const auto& c : cases) {
        OpenRegister(c.Rows);
        TParameter* region = Kernel().Parameters().at(1);
        // A selected column compares as a histogram, a selected cluster as lines.
        if (c.ColumnSelected)
            Form1->FSelectedObject = region;
        else
            Form1->FSelectedObject = region->Clusters.front();
        // acCompare is checked and a filter tag of 3 set, so the test sees the preset uncheck the
        // one and reset the other to -1.
        Ui().acCompare->setChecked(true);
        Form1->FFilterClickedTag = 3;
        (Form1->*c.Preset)();
        EXPECT_EQ(Bounds(), c.Expected) << c.Case;
        // The kernel recalculated: its current-period cluster took the new dates.
        EXPECT_EQ(Kernel().CurPeriod()->BeginDate(), c.Expected.CurFrom) << c.Case;
        EXPECT_EQ(Kernel().BasePeriod()->EndDate(), c.Expected.BaseTo) << c.Case;
        EXPECT_EQ(CheckedComparisons(), QStringList(QString::fromLatin1(c.Checked))) << c.Case;
        EXPECT_EQ(Form1->GetChartStyle(), c.ColumnSelected ? csCompareHistogram : csCompareLines) << c.Case;
        EXPECT_EQ(Form1->FFilterClickedTag, -1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PeriodsTest, APresetComparesWhatIsSelectedWhateverWasClickedBefore)
{
    const struct {
        const char* What;
        std::function<void()> Select;
        TChartStyle Style;
        QAction* Checked;
        QString Title;
    } cases[] = {
        {"a column selected after a cell",
         [this] {
             ClickCluster("Region", "South");
             ClickColumnHeader("Manager");
         },
         csCompareHistogram, Ui().acChartCompareHistogram, "Manager - Sum"},
        // Its header stands for the whole data, which is a cluster: it compares as lines.
        {"the time column selected after a cell",
         [this] {
             ClickCluster("Region", "South");
             ClickColumnHeader("Date");
         },
         csCompareLines, Ui().acChartCompareLines, "All - Sum"},
        {"a cell selected after a column",
         [this] {
             ClickColumnHeader("Manager");
             ClickCluster("Region", "South");
         },
         csCompareLines, Ui().acChartCompareLines, "South (Region) - Sum"},
    };
    for (const auto& c : cases) {
        OpenSales();
        ShowForm();
        c.Select();
        const TSelectedObject selected = Form1->FSelectedObject;
        Ui().acCompareCurMonthSameLastMonth->trigger();
        EXPECT_TRUE(Form1->FSelectedObject == selected) << c.What;
        EXPECT_EQ(Form1->ChartStyle(), c.Style) << c.What;
        EXPECT_TRUE(c.Checked->isChecked()) << c.What;
        EXPECT_EQ(Form1->PivotChart().Title(), c.Title) << c.What;
        // Only one series shows per style: the bar series for the histogram, Series5 for lines.
        EXPECT_EQ(Form1->PivotChart().BarSeries()->isVisible(), c.Style == csCompareHistogram) << c.What;
        EXPECT_EQ(Form1->PivotChart().Series5()->isVisible(), c.Style == csCompareLines) << c.What;
        // A column selected stays selected in the grid.
        if (const TParameter* column = selected.Column()) {
            const auto& used = Kernel().Parameters();
            // The column's position among the kernel's parameters is its column in sgAnalysis.
            const int index = int(std::find(used.begin(), used.end(), column) - used.begin());
            EXPECT_TRUE(Ui().sgAnalysis->selectionModel()->isColumnSelected(index, QModelIndex())) << c.What;
        }
    }
}

TEST_F(PeriodsTest, PresetsDoNothingWithoutRows)
{
    // With no source opened, the bounds and the default month preset stay.
    const TBounds before = Bounds();
    Form1->acCompareCurYearSameLastYearExecute();
    EXPECT_EQ(Bounds(), before);
    EXPECT_EQ(CheckedComparisons(), QStringList("acCompareCurMonthSameLastMonth"));
}

TEST_F(PeriodsTest, CustomizePeriodsShowsTheBoundsAndTakesTheEditedDates)
{
    OpenSales();
    // Unchanged dates: the dialog shows the kernel's bounds, OK recalculates with them.
    const TBounds opened = Bounds();
    std::optional<TBounds> shown;
    AnswerNext<TfmComparePeriods>([&](TfmComparePeriods* ADialog) {
        // The dates go through DateFromQDate so they compare with the kernel's bounds directly.
        shown = TBounds{DateFromQDate(ADialog->deCurPeriodFrom()->date()), DateFromQDate(ADialog->deCurPeriodTo()->date()),
                        DateFromQDate(ADialog->deBasePeriodFrom()->date()),
                        DateFromQDate(ADialog->deBasePeriodTo()->date())};
        ClickDialogButton(ADialog, "btOK");
    });
    Form1->acCompareExecute();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, opened);
    EXPECT_EQ(Bounds(), opened);
    EXPECT_EQ(CheckedComparisons(), QStringList("acCompare"));
    EXPECT_EQ(Form1->GetChartStyle(), csCompareLines);

    // Edited dates reach the kernel as whole days.
    Form1->acCompareCurDayYesterdayExecute();
    // The day preset runs first, so the bounds that follow come from the edited dates. The sample
    // source then has 6 rows in February and 4 in January 2024.
    AnswerNext<TfmComparePeriods>([](TfmComparePeriods* ADialog) {
        ADialog->deBasePeriodFrom()->setDate(QDate(2024, 1, 1));
        ADialog->deBasePeriodTo()->setDate(QDate(2024, 1, 31));
        ADialog->deCurPeriodFrom()->setDate(QDate(2024, 2, 1));
        ADialog->deCurPeriodTo()->setDate(QDate(2024, 2, 29));
        ClickDialogButton(ADialog, "btOK");
    });
    Form1->acCompareExecute();
    const TBounds edited{EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29), EncodeDate(2024, 1, 1),
                         EncodeDate(2024, 1, 31)};
    EXPECT_EQ(Bounds(), edited);
    EXPECT_EQ(Kernel().All()->CurrentPeriod()->Count, 6);
    EXPECT_EQ(Kernel().All()->BasePeriod()->Count, 4);

    // Cancel changes nothing.
    AnswerNext<TfmComparePeriods>([](TfmComparePeriods* ADialog) {
        ADialog->deCurPeriodFrom()->setDate(QDate(2024, 2, 20));
        // Button1 closes the dialog without applying the edit. The month preset has just set known
        // bounds, which must stay.
        ClickDialogButton(ADialog, "Button1");
    });
    Form1->acCompareCurMonthSameLastMonthExecute();
    const TBounds month = Bounds();
    Form1->acCompareExecute();
    EXPECT_EQ(Bounds(), month);
    EXPECT_EQ(CheckedComparisons(), QStringList("acCompareCurMonthSameLastMonth"));
}

TEST_F(PeriodsTest, CustomizePeriodAddsANamedPeriodToTheTimeColumn)
{
    OpenSales();
    TParameter* time = Kernel().ParameterTime();
    TCluster* period = CustomizePeriod(QDate(2024, 2, 1), QDate(2024, 2, 15));
    // The name joins the two dates; the count and sum are those of the sample rows from 1 to 15
    // February 2024.
    EXPECT_EQ(period->Name, "2/1/2024 - 2/15/2024");
    EXPECT_EQ(period->Parameter, time);
    EXPECT_EQ(period->Count, 4);
    EXPECT_EQ(double(period->Sum), 510);
    // A shown cluster of the time column, not one of all its clusters.
    EXPECT_EQ(std::count(time->ClustersInitial.begin(), time->ClustersInitial.end(), period), 0);
    // The new period becomes the selected cell.
    EXPECT_EQ(Form1->FSelectedCell, period);

    // A span without rows gives an empty period named by its dates.
    TCluster* empty = CustomizePeriod(QDate(2024, 3, 1), QDate(2024, 3, 5));
    EXPECT_EQ(empty->Name, "3/1/2024 - 3/5/2024");
    EXPECT_EQ(empty->Count, 0);
    EXPECT_TRUE(empty->Timons.empty());

    // Cancel adds nothing.
    const std::size_t shown = time->Clusters.size();
    AnswerNextModal([](QWidget* ADialog) { ClickDialogButton(ADialog, "Button1"); });
    Form1->acCustomizePeriodExecute();
    EXPECT_EQ(time->Clusters.size(), shown);
}

TEST_F(PeriodsTest, CustomizePeriodTakesTheWholeLastDay)
{
    OpenRegister({"2/1/2024 9:00,North,1", "2/15/2024 15:00,South,2", "2/16/2024,East,4"});
    // The row at 15:00 on 15 February falls inside a period ending that day, and the row on 16
    // February outside: count 2, sum 1 + 2 = 3.
    TCluster* period = CustomizePeriod(QDate(2024, 2, 1), QDate(2024, 2, 15));
    EXPECT_EQ(period->Count, 2);
    EXPECT_EQ(double(period->Sum), 3);
}

TEST_F(PeriodsTest, CustomizePeriodDoesNothingWithoutATimeColumn)
{
    OpenRegister({"2/1/2024,North,1", "2/15/2024,South,2"}, false);
    // An empty result means no modal dialog showed.
    EXPECT_EQ(ModalShownDuring([] { Form1->acCustomizePeriodExecute(); }), QString());
}

}  // namespace
