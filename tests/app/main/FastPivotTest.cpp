/*
 * Checks the fast pivot tab, a table that lays one column's clusters against the valid rates, by
 * driving the application's UI and kernel through the fixture. The fixture's helpers read the view
 * back as header, column and row text lists, and the tests compare these with a parameter's
 * cluster names and the names of the valid rates. Each test opens data first, either OpenSales or
 * a CSV project it writes itself. It then shows the tab or triggers an action and checks the table
 * after layout swaps, value clearing, selection changes, filters, searches and edits of the used
 * columns.
 */
#include "AppFixture.h"

#include "PivotChart.h"

#include <QHeaderView>
#include <QLineSeries>
#include <QPieSeries>
#include <QTabBar>

namespace {

class FastPivotTest : public AppFixture {
protected:
    QTableView* Pivot() const { return Ui().sgFastPivot; }
    // Returns a reference into the kernel, so tests that clear or set a rate's Valid flag here
    // change which rate columns the table shows.
    TRatesArray& Rates() const { return Kernel().RatesGrid().FastPivot; }

    // Tests call this after opening data and before reading the table.
    void ShowFastPivot() const { Ui().TabControl1->setCurrentWidget(Ui().tbFastPivot); }

    // Clusters in their stored order; in the normal layout this is the table's first column.
    QStringList ClusterNames(const TParameter& AParameter) const
    {
        QStringList names;
        for (const TCluster* cluster : AParameter.Clusters)
            names << cluster->Name;
        return names;
    }
    // Only rates whose Valid flag is set, in array order; in the normal layout these follow the
    // first header.
    QStringList ValidRateNames() const
    {
        QStringList names;
        for (const auto& rate : Rates().Rates)
            if (rate->Valid)
                names << rate->Name;
        return names;
    }
    // Includes column 0, whose header is the shown parameter's name, such as "Date".
    QStringList Headers() const
    {
        QStringList texts;
        for (int column = 0; column < Pivot()->model()->columnCount(); ++column)
            texts << HeaderText(Pivot(), column);
        return texts;
    }
    // Reads every model row, so the list length equals rowCount().
    QStringList Column(int AColumn) const
    {
        QStringList texts;
        for (int row = 0; row < Pivot()->model()->rowCount(); ++row)
            texts << CellText(Pivot(), row, AColumn);
        return texts;
    }
    QStringList Row(int ARow) const
    {
        QStringList texts;
        for (int column = 0; column < Pivot()->model()->columnCount(); ++column)
            texts << CellText(Pivot(), ARow, column);
        return texts;
    }
    // Every column, name column included, must be exactly DefColumnWidth / 2 wide; an empty model
    // counts as true.
    bool EveryColumnIsHalfAPivotColumnWide() const
    {
        for (int column = 0; column < Pivot()->model()->columnCount(); ++column)
            if (Pivot()->columnWidth(column) != DefColumnWidth / 2)
                return false;
        return true;
    }
    // The value text of the rate named ARate for the cluster of row ARow (normal layout).
    QString Value(int ARow, const QString& ARate) const
    {
        // The column is looked up by header text on each call, so the result follows whichever
        // rates are currently valid.
        return CellText(Pivot(), ARow, int(Headers().indexOf(ARate)));
    }
};

TEST_F(FastPivotTest, TheTimeColumnInBothLayouts)
{
    OpenSales();
    const TParameter& time = *Kernel().ParameterTime();
    const QStringList clusters = ClusterNames(time);
    // The Sales data yields 8 time clusters with "All" first, and the Dates rate is not valid by
    // default.
    ASSERT_EQ(clusters.size(), 8);
    EXPECT_EQ(clusters.first(), "All");
    const QStringList rates = ValidRateNames();
    EXPECT_FALSE(rates.contains("Dates"));

    // All is selected after the open: the table shows its column.
    ShowFastPivot();
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), &time);
    EXPECT_EQ(Headers(), QStringList{"Date"} + rates);
    EXPECT_EQ(Column(0), clusters);
    // Row 0 is "All"; columns 1 and 2 hold its Sum and Count.
    EXPECT_EQ(Row(0).mid(1, 2), QStringList({"$1,035.75", "10"}));
    EXPECT_TRUE(EveryColumnIsHalfAPivotColumnWide());
    // Only the name cell of row 3 carries a background: blue with an alpha near 0.1, while its
    // value cell has none.
    const QColor tint = Pivot()->model()->index(3, 0).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_EQ(tint.rgb(), QColor(Qt::blue).rgb());
    EXPECT_NEAR(tint.alphaF(), 0.1, 0.005);
    EXPECT_FALSE(Pivot()->model()->index(3, 1).data(Qt::BackgroundRole).isValid());

    // Swapping moves clusters into the headers and rates down column 0, so All's values now run
    // down column 1.
    Ui().acChangeColumsRows->trigger();
    EXPECT_EQ(Headers(), QStringList{"Date"} + clusters);
    EXPECT_EQ(Column(0), rates);
    EXPECT_EQ(Column(1).mid(0, 2), QStringList({"$1,035.75", "10"}));
    EXPECT_TRUE(EveryColumnIsHalfAPivotColumnWide());

    // A second swap restores the normal layout.
    Ui().acChangeColumsRows->trigger();
    EXPECT_EQ(Column(0), clusters);
}

TEST_F(FastPivotTest, WithoutAValidRateOnlyTheNamesOrOnlyTheHeadersShow)
{
    OpenSales();
    // With every rate invalid there are no value columns in either layout.
    for (const auto& rate : Rates().Rates)
        rate->Valid = false;
    const QStringList clusters = ClusterNames(*Kernel().ParameterTime());

    ShowFastPivot();
    EXPECT_EQ(Headers(), QStringList{"Date"});
    EXPECT_EQ(Column(0), clusters);

    Ui().acChangeColumsRows->trigger();
    EXPECT_EQ(Headers(), QStringList{"Date"} + clusters);
    // Transposed, the rows would be the valid rates, and there are none.
    EXPECT_EQ(Pivot()->model()->rowCount(), 0);
}

TEST_F(FastPivotTest, ClearValuesShowsPlainNumbersAndKeepsTheDates)
{
    OpenSales();
    // Index 0 is the Dates rate, which is made valid so that its column appears.
    Rates().Rates.at(0)->Valid = true;  // Dates
    ShowFastPivot();
    const struct {
        QString Rate;
        QString Formatted;
        QString Plain;
    } cases[] = {{"Dates", "1/5/2024 - 2/27/2024", "1/5/2024 - 2/27/2024"},
                 {"Sum", "$1,035.75", "1035.75"},
                 {"Count", "10", "10"},
                 {"Average", "$103.58", "103.575"},
                 {"Share by Sum", "100.0%", "100"},
                 {"Share by Count", "100.0%", "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(Value(0, c.Rate), c.Formatted) << c.Rate.toStdString();

    // The trends' plain value is the kernel's number, without sign, percent or currency.
    const int trendPosition = 6;
    // The position is checked by name first so that the kernel lookup below reads the same rate.
    ASSERT_EQ(Rates().Rates.at(trendPosition)->Name, "Trend by sum");
    // The kernel's value for the whole data, which row 0 ("All") shows.
    const long double trend = Kernel().All()->RateValueByIndex(trendPosition).AsExtended();
    EXPECT_TRUE(Value(0, "Trend by sum").contains("%"));

    // The Dates text is the same in both lists, so clearing leaves it unchanged.
    Ui().acClearValues->trigger();
    for (const auto& c : cases)
        EXPECT_EQ(Value(0, c.Rate), c.Plain) << c.Rate.toStdString();
    bool isNumber = false;
    EXPECT_NEAR(Value(0, "Trend by sum").toDouble(&isNumber), double(trend), 1e-9);
    EXPECT_TRUE(isNumber) << Value(0, "Trend by sum").toStdString();
}

// The chart, its style actions and the info panel follow: a cell of the time column, which has
// no pie, turns into a column that has one.
TEST_F(FastPivotTest, ShowingItTurnsASelectedCellIntoItsColumn)
{
    // One cell from the time column, which has no pie, and one from a text column, which has a
    // pie.
    const struct {
        const char* What;
        std::function<TCluster*()> Cell;
    } cases[] = {
        {"a cell of the time column", [this] { return Kernel().ParameterTime()->Clusters.at(1); }},
        {"a cell of a text column", [this] { return ShownCluster("Region", "North"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case reopens the data and the form, so the second case does not start from the
        // first one's state.
        OpenSales();
        ShowForm();
        Ui().TabControl1->setCurrentWidget(Ui().tbFullPivot);
        TCluster* cell = c.Cell();
        ClickCluster(cell);
        ASSERT_TRUE(Ui().acChartLine->isChecked());
        // Before the switch, the line style is checked and the pie is enabled only off the time
        // column.
        ASSERT_EQ(Ui().acChartPie->isEnabled(), cell->Parameter != Kernel().ParameterTime());
        QTabBar* tabs = Ui().TabControl1->tabBar();
        // Clicks the tab's centre on the tab bar, as a user would, instead of setting the current
        // widget.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Ui().TabControl1->indexOf(Ui().tbFastPivot)).center());
        ASSERT_EQ(Ui().TabControl1->currentWidget(), Ui().tbFastPivot);

        // The selection widens to the cell's column, while the selected cell itself is kept.
        EXPECT_EQ(Form1->FSelectedObject.Parameter(), cell->Parameter);
        EXPECT_EQ(Form1->FSelectedCell, cell);
        EXPECT_EQ(Headers().first(), cell->Parameter->Name);
        EXPECT_EQ(Column(0), ClusterNames(*cell->Parameter));
        // The info panel lists the column's properties.
        EXPECT_EQ(Ui().sgInfo->item(0, 0)->text(), cell->Parameter->GetProperties().front()->Name);
        // A column has a pie and a histogram, and shows its own style: the pie.
        for (QAction* action : {Ui().acChartPie, Ui().acChartCompareHistogram})
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        for (QToolButton* button : {Ui().spPie, Ui().spHistogram})
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_TRUE(Ui().acChartPie->isChecked());
        EXPECT_TRUE(Ui().spPie->isChecked());
        EXPECT_FALSE(Ui().acChartLine->isChecked());
        EXPECT_FALSE(Ui().spLine->isChecked());
        // The chart's series visibility is checked along with the actions.
        EXPECT_TRUE(Form1->PivotChart().Series2()->isVisible());
        EXPECT_FALSE(Form1->PivotChart().Series4()->isVisible());
    }
}

TEST_F(FastPivotTest, WhileShownItFollowsEveryChangeOfTheClustersBehindIt)
{
    // Ten managers, three of them in the South: under the filter South the others hold no
    // share and fold into Others, so the Manager table has 4 rows, without a filter 10.
    QStringList lines = {"Date,Region,Manager,Amount"};
    // Row i has date 2/i/2024, manager Mi and amount 10 * i; M1 to M3 are South. For example, i =
    // 2 gives "2/2/2024,South,M2,20".
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("2/%1/2024,%2,M%1,%3").arg(i).arg(i <= 3 ? "South" : "North").arg(10 * i);
    const QString data = WriteFile(QStringLiteral("Managers.csv"), lines);
    Form1->OpenData(WriteProject(QStringLiteral("Managers.qlm"), data, QStringLiteral("Date"),
                                 QStringLiteral("Amount"), {"Date", "Region", "Manager"}),
                    QString());
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    ShowForm();
    // Selects South and applies it as a filter, which gives the state of the first case.
    ClickCluster("Region", "South");
    ClickLastFilterButton();
    // Fast Pivot Table > Manager.
    const QList<QAction*> items = Ui().miFastPivot->actions();
    // After the delimiter the menu lists the used columns in order, Date, Region and Manager, so
    // the item at delimiter + 3 is Manager.
    items.at(items.indexOf(Ui().mmFastPivotDelim) + 3)->trigger();
    ASSERT_EQ(Headers().first(), "Manager");

    // Focuses the search box, types the text and presses Return to run the search.
    const auto typeSearch = [this](const QString& AText) {
        Ui().edSearch->setFocus();
        QTest::keyClicks(Ui().edSearch, AText);
        QTest::keyClick(Ui().edSearch, Qt::Key_Return);
    };
    // Each change leaves the table with as many rows as its column has shown clusters.
    const struct {
        const char* What;
        std::function<void()> Change;
        QString Column;
        int Rows;
    } cases[] = {
        {"the filter South", [] {}, "Manager", 4},
        {"\"Clear filters\"", [this] { ClickFilterButton(0); }, "Manager", 10},
        {"a search", [&] { typeSearch(QStringLiteral("M1")); }, "Manager", 1},
        {"the search removed", [this] { ClickFilterButton(0); }, "Manager", 10},
        // The refresh of every view shows the table of the selection, the whole data's.
        {"a period preset", [this] { Ui().acCompareCurWeekSameLastWeek->trigger(); }, "Date", 8},
    };
    // Cases run in order, and each starts from the state the previous one left.
    for (const auto& c : cases) {
        c.Change();
        EXPECT_EQ(Headers().first(), c.Column) << c.What;
        EXPECT_EQ(Pivot()->model()->rowCount(), c.Rows) << c.What;
        // The header counts must match the model after every change, so the headers cannot lag
        // behind a resized model.
        EXPECT_EQ(Pivot()->verticalHeader()->count(), Pivot()->model()->rowCount()) << c.What;
        EXPECT_EQ(Pivot()->horizontalHeader()->count(), Pivot()->model()->columnCount()) << c.What;
        // The grids of the Full Pivot Table and of the Data view agree with their models too.
        for (const QTableView* grid : {Ui().sgAnalysis, Ui().sgData}) {
            EXPECT_EQ(grid->verticalHeader()->count(), grid->model()->rowCount()) << c.What;
            EXPECT_EQ(grid->horizontalHeader()->count(), grid->model()->columnCount()) << c.What;
        }
    }
    // The Data view still holds all 10 rows after the filter and the search are removed.
    EXPECT_EQ(Ui().sgData->model()->rowCount(), 10);

    // The Options action confirmed with fewer rates: the table shows the rates as they are.
    AnswerNextModal([](QWidget* ADialog) { ClickDialogButton(ADialog, "btOK"); });
    Ui().acOptions->trigger();
    EXPECT_EQ(Pivot()->verticalHeader()->count(), Pivot()->model()->rowCount());
    EXPECT_EQ(Pivot()->horizontalHeader()->count(), Pivot()->model()->columnCount());
}

TEST_F(FastPivotTest, TheMenuListsTheUsedColumnsAsTheyAreNow)
{
    // Collects the text of every action after the delimiter, which are the column items.
    const auto menuTexts = [this] {
        QStringList texts;
        const QList<QAction*> items = Ui().miFastPivot->actions();
        for (qsizetype i = items.indexOf(Ui().mmFastPivotDelim) + 1; i < items.size(); ++i)
            texts << items[i]->text();
        return texts;
    };
    // A 120-character column name; its menu item shows only the first 100 characters.
    const QString longName = QString(120, u'N');
    const QString file = WriteFile("Sales.csv", {"Date,Region,Manager & Team,Amount," + longName,
                                                 "1/5/2024,North,Ann,10,a", "1/9/2024,South,Bob,20,b"});
    Form1->OpenData(WriteProject("Sales.qlm", file, "Date", "Amount", {"Date", "Region", "Manager & Team", longName}),
                    QString());
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    // Qt reads a single & in action text as a mnemonic marker, so the item's text doubles it to
    // "&&" to show it literally.
    EXPECT_EQ(menuTexts(), QStringList({"Date", "Region", "Manager && Team", longName.left(100)}));

    // Hide column and the options change the used columns, then refresh every view.
    std::vector<TParameter*>& used = Kernel().Parameters();
    // Removes Region, at index 1, from the used columns directly; RefreshAll then rebuilds the
    // menu from the list.
    used.erase(used.begin() + 1);
    Form1->RefreshAll();
    EXPECT_EQ(menuTexts(), QStringList({"Date", "Manager && Team", longName.left(100)}));

    // The time column's item shows the time column's table.
    Ui().miFastPivot->actions().at(Ui().miFastPivot->actions().indexOf(Ui().mmFastPivotDelim) + 1)->trigger();
    EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbFastPivot);
    EXPECT_EQ(Headers().first(), "Date");
}

}  // namespace
