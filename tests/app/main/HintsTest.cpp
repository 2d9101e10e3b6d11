#include "AppFixture.h"

#include "Cluster.h"
#include "Parameter.h"
#include "PivotGridModel.h"
#include "Rates.h"

#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>

namespace {

const QString LongName = QStringLiteral("L").repeated(30) + QStringLiteral("M").repeated(60)
                         + QStringLiteral("X").repeated(30);

class HintsTest : public AppFixture {
protected:
    // A date, an item and an amount: forty small items, which make the grid scroll, and one
    // item of 120 characters with a large amount.
    void OpenItems()
    {
        QStringList lines{"Date,Item,Amount", QStringLiteral("1/10/2024,%1,1234567.5").arg(LongName)};
        for (int item = 1; item <= 40; ++item)
            lines << QStringLiteral("2/%1/2024,Item %2,%3").arg((item % 28) + 1).arg(item, 2, 10, QLatin1Char('0')).arg(item);
        // No item folds into "Others": each must have a row of its own.
        ShareForOthers = 0;
        Form1->OpenData(WriteProject(QStringLiteral("Items.qlm"), WriteFile(QStringLiteral("Items.csv"), lines),
                                     QStringLiteral("Date"), QStringLiteral("Amount"), {"Date", "Item"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        ShowSized(1000, 600);
        // The callout stands over the middle of the grid.
        QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
    }

    void ShowSized(int AWidth, int AHeight)
    {
        ShowForm();
        Form1->resize(AWidth, AHeight);
        QApplication::processEvents();
    }

    QTableView* Grid() const { return Ui().sgAnalysis; }
    QWidget* Panel() const { return Ui().pnHint; }
    const PivotGridModel& Model() const { return static_cast<const PivotGridModel&>(*Grid()->model()); }

    // The row of the cluster named AName in a column of the grid.
    int RowOf(int AColumn, const QString& AName) const
    {
        for (int row = 0; row < Model().rowCount(); ++row)
            if (const TCluster* cluster = Model().ClusterAt(row, AColumn); cluster && cluster->Name == AName)
                return row;
        ADD_FAILURE() << "no cluster " << AName.toStdString();
        return 0;
    }

    // Moves the pointer over a cell of the grid, at AX pixels from the cell's left edge
    // (its middle when negative); the cell is scrolled into view first.
    QPoint PointAt(int ARow, int AColumn, int AX = -1) const
    {
        const QModelIndex index = Model().index(ARow, AColumn);
        Grid()->scrollTo(index);
        const QRect cell = Grid()->visualRect(index);
        const QPoint pos(AX < 0 ? cell.center().x() : cell.left() + AX, cell.center().y());
        QTest::mouseMove(Grid()->viewport(), pos);
        return pos;
    }

    // A widget's rectangle on screen.
    static QRect OnScreen(const QWidget* AWidget, const QRect& ARect)
    {
        return {AWidget->mapToGlobal(ARect.topLeft()), ARect.size()};
    }
    QRect PanelOnScreen() const { return OnScreen(Panel(), Panel()->rect()); }
    QRect CellOnScreen(int ARow, int AColumn) const
    {
        return OnScreen(Grid()->viewport(), Grid()->visualRect(Model().index(ARow, AColumn)));
    }

    // The panel's lines: name and value of each.
    QList<QStringList> PanelLines() const
    {
        QList<QStringList> lines;
        for (std::size_t line = 0; line < Form1->FHintRateNames.size(); ++line)
            lines.append({Form1->FHintRateNames[line]->text(), Form1->FHintRateValues[line]->text()});
        return lines;
    }

    // Only the named rates of the Full Pivot Table switched on.
    void SwitchOnOnly(const QStringList& ANames) const
    {
        for (const auto& rate : Kernel().RatesGrid().FullPivot.Rates)
            rate->Valid = rate->PeriodType == ptDefault && ANames.contains(rate->Name);
    }

    QWidget* Callout() const { return Ui().CalloutPanel1; }
};

TEST_F(HintsTest, ThePanelShowsOneSecondAfterThePointerReachedACellAndNotBefore)
{
    OpenSales();
    ShowSized(1000, 600);
    const int north = RowOf(1, "North");
    const int south = RowOf(1, "South");

    // The panel's second is counted by its timer, whose state tells how far it has come
    // however slowly the machine runs.
    QTimer& second = Form1->Timer1;
    PointAt(north, 1);
    EXPECT_EQ(Form1->FHintPos, QPoint(1, north));
    EXPECT_FALSE(Panel()->isVisible());
    ASSERT_TRUE(second.isActive());
    EXPECT_EQ(second.interval(), 1000);
    ASSERT_TRUE(WaitFor([&] { return second.remainingTime() < 500; }));
    EXPECT_FALSE(Panel()->isVisible()) << "shown before the second was up";
    // Another cell before the second is up: the count starts again there.
    const QPoint pointer = PointAt(south, 1);
    EXPECT_EQ(Form1->FHintPos, QPoint(1, south));
    EXPECT_GT(second.remainingTime(), 500) << "the count went on from the first cell";
    EXPECT_FALSE(Panel()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return Panel()->isVisible(); }));
    EXPECT_FALSE(second.isActive());
    // The catalogue's own switches: sum, count and trend by sum.
    const QList<QStringList> lines = PanelLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 3), QList<QStringList>({{"South", ""}, {"Sum", "$560.00"}, {"Count", "3"}}));
    EXPECT_EQ(lines[3].value(0), QStringLiteral("Trend by sum"));
    EXPECT_FALSE(lines[3].value(1).isEmpty());
    EXPECT_TRUE(Form1->FHintRateNames[0]->font().bold());
    EXPECT_FALSE(Form1->FHintRateValues[1]->font().bold());
    // Below its cell, its left edge at the pointer.
    EXPECT_EQ(PanelOnScreen().top(), CellOnScreen(south, 1).bottom() + 1 + 5);
    EXPECT_EQ(PanelOnScreen().left(), Grid()->viewport()->mapToGlobal(pointer).x());

    // Moving within the cell changes nothing.
    QTest::mouseMove(Grid()->viewport(), pointer + QPoint(20, 3));
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_FALSE(Form1->Timer1.isActive());

    // Region holds four clusters: below them the panel goes, and so does one still due.
    ASSERT_GT(Model().rowCount(), 4);
    ASSERT_EQ(Model().ClusterAt(4, 1), nullptr);
    const int east = RowOf(1, "East");
    PointAt(east, 1);
    ASSERT_TRUE(Form1->Timer1.isActive());
    PointAt(4, 1);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(Form1->Timer1.isActive());

    // Leaving the grid hides the panel; coming back to the same cell shows nothing.
    PointAt(north, 1);
    ASSERT_TRUE(Form1->Timer1.isActive());
    QTest::mouseMove(Ui().sgInfo->viewport(), QPoint(5, 5));
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(Form1->Timer1.isActive());
    EXPECT_EQ(Form1->FHintPos, QPoint(1, north));
    PointAt(north, 1);
    EXPECT_FALSE(Form1->Timer1.isActive());
    EXPECT_FALSE(Panel()->isVisible());
}

// The panel would stand over rows it does not describe: it goes, and the cell under the
// pointer shows its own panel once the pointer moves on it again.
TEST_F(HintsTest, MovingOrResizingTheWindowHidesThePanel)
{
    OpenSales();
    ShowSized(1000, 600);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"resized", [] { Form1->resize(900, 560); }},
        {"moved", [] { Form1->move(Form1->pos() + QPoint(40, 30)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QPoint pointer = PointAt(RowOf(1, "North"), 1);
        ASSERT_TRUE(WaitFor([this] { return Panel()->isVisible(); }));
        change();
        EXPECT_TRUE(WaitFor([this] { return !Panel()->isVisible(); }));
        QTest::mouseMove(Grid()->viewport(), pointer + QPoint(1, 0));
        EXPECT_TRUE(Form1->Timer1.isActive());
        EXPECT_TRUE(WaitFor([this] { return Panel()->isVisible(); }));
    }
}

// Hiding, moving or widening a column puts another cluster under the pointer: the panel of
// the cluster that was there goes, and the pointer's next move shows the one there now.
TEST_F(HintsTest, AfterAColumnChangesThePanelShowsOnlyTheClusterUnderThePointer)
{
    QHeaderView* header = Grid()->horizontalHeader();
    const auto drag = [header](const QPoint& AFrom, const QPoint& ATo) {
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, AFrom);
        QTest::mouseMove(header->viewport(), AFrom + QPoint(20, 0));
        QTest::mouseMove(header->viewport(), ATo);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, ATo);
    };
    const struct {
        const char* What;
        std::function<void(const QPoint&)> Change;
    } cases[] = {
        {"Region hidden from its cell's menu",
         [this](const QPoint& APointer) {
             RightClick(Grid()->viewport(), APointer);
             ClickMenuItem(*Form1->pmGrid, *Ui().acHideColumn);
             ASSERT_EQ(Model().ColumnParameter(1), UsedColumn("Manager"));
         }},
        {"Region's header dragged past Manager's",
         [&](const QPoint&) {
             drag({header->sectionViewportPosition(1) + 100, 10}, {header->sectionViewportPosition(2) + 200, 10});
             ASSERT_EQ(Model().ColumnParameter(1), UsedColumn("Manager"));
         }},
        {"the period column widened over Region's cells",
         [&](const QPoint&) {
             const QPoint edge(header->sectionViewportPosition(1) - 1, 10);
             drag(edge, edge + QPoint(300, 0));
             ASSERT_GT(Grid()->columnWidth(0), 500);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        OpenSales();
        ShowSized(1000, 600);
        // The callout would stand over the cell.
        QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
        // Every column in view: nothing scrolls, which would hide the panel on its own.
        for (int column = 0; column < 3; ++column)
            Grid()->setColumnWidth(column, 250);
        const QPoint pointer = PointAt(RowOf(1, "East"), 1);
        ASSERT_TRUE(WaitFor([this] { return Panel()->isVisible(); }));
        ASSERT_EQ(PanelLines().value(0).value(0), "East");

        c.Change(pointer);
        const TCluster* under = Model().ClusterAt(Grid()->rowAt(pointer.y()), Grid()->columnAt(pointer.x()));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(under->Name, "East");
        // Neither shown nor due (the timer shows the panel as it was last built), unless it
        // describes the cluster under the pointer.
        const bool shownOrDue = Panel()->isVisible() || Form1->Timer1.isActive();
        EXPECT_TRUE(!shownOrDue || PanelLines().value(0).value(0) == under->Name);

        QTest::mouseMove(Grid()->viewport(), pointer + QPoint(1, 0));
        ASSERT_TRUE(WaitFor([this] { return Panel()->isVisible(); }));
        EXPECT_EQ(PanelLines().value(0).value(0), under->Name);
    }
}

TEST_F(HintsTest, ThePanelListsTheNameCutTo90AndEveryValidRateUnshortened)
{
    OpenItems();
    const int row = RowOf(1, LongName);

    struct TCase {
        QStringList Rates;
        QList<QStringList> Lines;
        int Height;
    };
    const TCase cases[] = {
        // The catalogue's own switches: three rates.
        {{}, {}, 4 * 25 + 5},
        {{"Sum", "Count", "Average", "Share by Sum", "Share by Count"},
         {{LongName.left(90), ""},
          {"Sum", "$1,234,567.50"},
          {"Count", "1"},
          {"Average", "$1,234,567.50"},
          {"Share by Sum", "99.9%"},
          {"Share by Count", "2.4%"}},
         6 * 25 + 5},
        // Fewer lines than the build before: the extra labels go.
        {{"Count"}, {{LongName.left(90), ""}, {"Count", "1"}}, 2 * 25 + 5},
        {{"None"}, {{LongName.left(90), ""}}, 1 * 25 + 5},
    };
    bool first = true;
    for (const TCase& each : cases) {
        if (!first)
            SwitchOnOnly(each.Rates);
        first = false;
        // The panel is built when the pointer reaches a new cell.
        PointAt(0, 0);
        PointAt(row, 1);
        SCOPED_TRACE(each.Rates.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(Panel()->height(), each.Height);
        ASSERT_EQ(Form1->FHintRateNames.size(), std::size_t(each.Height / 25));
        ASSERT_EQ(Form1->FHintRateValues.size(), Form1->FHintRateNames.size());
        EXPECT_EQ(Form1->FHintRateNames[0]->text().size(), 90);
        if (!each.Lines.isEmpty()) {
            EXPECT_EQ(PanelLines(), each.Lines);
        }
        // Every label is inside the panel; the values line up right of the widest name.
        const int valuesX = Form1->FHintRateValues.size() > 1 ? Form1->FHintRateValues[1]->x() : 0;
        for (std::size_t line = 0; line < Form1->FHintRateNames.size(); ++line) {
            for (const QLabel* label : {Form1->FHintRateNames[line], Form1->FHintRateValues[line]}) {
                EXPECT_TRUE(Panel()->rect().contains(label->geometry())) << label->text().toStdString();
                EXPECT_EQ(label->y(), int(line) * 25 + 5);
            }
            if (line > 0) {
                EXPECT_EQ(Form1->FHintRateValues[line]->x(), valuesX);
                EXPECT_GE(valuesX, Form1->FHintRateNames[line]->geometry().right() + 25);
            }
        }
    }
}

TEST_F(HintsTest, ThePanelStandsAtItsCellBesideThePointerAlsoNearTheEdgesAndAfterScrolling)
{
    OpenItems();
    QWidget* form = Form1->centralWidget();
    const int formRight = form->mapToGlobal(QPoint(form->width(), 0)).x();
    const int short1 = RowOf(1, "Item 20");

    // Far from the right edge the panel's left edge is at the pointer; near it, its right edge.
    PointAt(short1, 1);
    const QWidget* viewport = Grid()->viewport();
    const int y = Grid()->visualRect(Model().index(short1, 1)).center().y();
    const int nearLeft = Grid()->columnViewportPosition(1) + 10;
    const int nearRight = viewport->width() - 10;
    ASSERT_EQ(Grid()->columnAt(nearRight), 1);
    for (const int x : {nearLeft, nearRight}) {
        // From the cell above, so that the panel is built anew.
        QTest::mouseMove(Grid()->viewport(), QPoint(x, y - 25));
        QTest::mouseMove(Grid()->viewport(), QPoint(x, y));
        const QPoint pointer = viewport->mapToGlobal(QPoint(x, y));
        const QRect panel = PanelOnScreen();
        SCOPED_TRACE(x);
        ASSERT_EQ(Form1->FHintPos, QPoint(1, short1));
        if (x == nearLeft) {
            ASSERT_LT(pointer.x() + panel.width(), formRight);
            EXPECT_EQ(panel.left(), pointer.x());
        } else {
            EXPECT_EQ(panel.right() + 1, pointer.x());
        }
        EXPECT_EQ(panel.top(), CellOnScreen(short1, 1).bottom() + 1 + 5);
    }

    // Scrolled down and right: the panel stays at the cell where it now stands.
    Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
    Grid()->horizontalScrollBar()->setValue(Grid()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const int lastVisible = Grid()->rowAt(Grid()->viewport()->height() / 2);
    ASSERT_GT(lastVisible, 10);
    const QPoint pos(Grid()->columnViewportPosition(1) + 20, Grid()->visualRect(Model().index(lastVisible, 1)).center().y());
    QTest::mouseMove(Grid()->viewport(), pos);
    ASSERT_EQ(Form1->FHintPos, QPoint(1, lastVisible));
    EXPECT_EQ(PanelOnScreen().top(), CellOnScreen(lastVisible, 1).bottom() + 1 + 5);
    EXPECT_EQ(PanelOnScreen().left(), Grid()->viewport()->mapToGlobal(pos).x());

    // Scrolling moves the cell away from the panel: the panel goes until the pointer moves.
    Grid()->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(Form1->Timer1.isActive());
    EXPECT_EQ(Form1->FHintPos, QPoint(-1, -1));

    // Where the window ends below the cell, the panel stands above it.
    for (const auto& rate : Kernel().RatesGrid().FullPivot.Rates)
        rate->Valid = rate->PeriodType == ptDefault;
    Ui().Splitter1->setSizes({560, 40});
    QApplication::processEvents();
    const int bottomRow = Grid()->rowAt(Grid()->viewport()->height() - 5);
    ASSERT_GE(bottomRow, 0);
    PointAt(bottomRow, 1, 10);
    ASSERT_GT(CellOnScreen(bottomRow, 1).bottom() + 5 + Panel()->height(), form->mapToGlobal(form->rect().bottomLeft()).y());
    EXPECT_EQ(PanelOnScreen().bottom() + 1 + 5, CellOnScreen(bottomRow, 1).top());
}

TEST_F(HintsTest, TheThirdAndSixthSelectionsShowTheirTipsOnceAndTheCloseButtonHidesThem)
{
    OpenSales();
    ShowSized(1000, 600);
    const QString startText = Ui().lbHint->text();
    const QPoint cells[] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 1}, {1, 2}};

    for (int i = 0; i < 2; ++i)
        ClickPivotCell(cells[i].y(), cells[i].x());
    EXPECT_EQ(Form1->FHintCounter, 2);
    EXPECT_EQ(Ui().lbHint->text(), startText);

    ClickPivotCell(cells[2].y(), cells[2].x());
    EXPECT_EQ(Form1->FHintCounter, 3);
    EXPECT_EQ(Ui().lbHint->text(), SFilterButtonHint);
    EXPECT_EQ(Callout()->parentWidget(), Ui().tbFullPivot);
    EXPECT_EQ(Callout()->pos(), QPoint(150, 0));
    EXPECT_TRUE(Callout()->isVisible());
    // The close button.
    QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(Callout()->isVisible());
    // A resize no longer centres it.
    Form1->resize(1100, 650);
    QApplication::processEvents();
    EXPECT_EQ(Callout()->pos(), QPoint(150, 0));

    for (int i = 3; i < 6; ++i)
        ClickPivotCell(cells[i].y(), cells[i].x());
    EXPECT_EQ(Ui().lbHint->text(), SRatesListHint);
    ASSERT_EQ(Callout()->parentWidget(), Form1);
    EXPECT_TRUE(Callout()->isVisible());
    // Just under the Options menu, its middle under the menu's middle.
    QMenuBar* menu = Ui().MenuBar1;
    const QRect options = OnScreen(menu, menu->actionGeometry(Ui().miOptions));
    const QRect callout = OnScreen(Callout(), Callout()->rect());
    EXPECT_LE(std::abs(callout.center().x() - options.center().x()), 1);
    EXPECT_EQ(callout.top(), OnScreen(menu, menu->rect()).bottom() + 1);

    // The seventh shows nothing new.
    QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
    ClickPivotCell(cells[6].y(), cells[6].x());
    EXPECT_EQ(Form1->FHintCounter, 7);
    EXPECT_FALSE(Callout()->isVisible());

    // The next Options dialog opens on "Calculated rates".
    QString openTab;
    AnswerNextModal([&](QWidget* ADialog) {
        openTab = ADialog->findChild<QTabWidget*>(QStringLiteral("TabControl1"))->currentWidget()->objectName();
        qobject_cast<QDialog*>(ADialog)->reject();
    });
    Ui().acOptions->trigger();
    EXPECT_EQ(openTab, QStringLiteral("tbCalculatedValues"));
}

TEST_F(HintsTest, TheTipOfANewOpenStandsOverTheMiddleOfTheGridWhereverTheLastTipStood)
{
    OpenSales();
    ShowSized(1000, 600);
    for (const QPoint& cell : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(2, 0), QPoint(2, 1), QPoint(0, 1)})
        ClickPivotCell(cell.y(), cell.x());
    ASSERT_EQ(Callout()->parentWidget(), Form1);

    OpenSales();
    EXPECT_EQ(Ui().lbHint->text(), SClickOnCellHint);
    ASSERT_EQ(Callout()->parentWidget(), Ui().tbFullPivot);
    EXPECT_TRUE(Callout()->isVisible());
    const auto centred = [this] {
        return Callout()->geometry().center() - Ui().tbFullPivot->rect().center();
    };
    EXPECT_LE(centred().manhattanLength(), 2);
    // It keeps to the middle as the window changes its size.
    Form1->resize(1100, 700);
    QApplication::processEvents();
    EXPECT_LE(centred().manhattanLength(), 2);
}

TEST_F(HintsTest, WithHintsOffSelectionsShowNoTipAndDoNotCountButThePanelStillWorks)
{
    OpenSales();
    ShowSized(1000, 600);
    // As an open leaves it: the callout invites to click cells.
    Ui().lbHint->setText(SClickOnCellHint);
    HideHints = true;
    const QPoint start = Callout()->pos();
    for (const QPoint& cell : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(2, 0), QPoint(2, 1), QPoint(0, 1)})
        ClickPivotCell(cell.y(), cell.x());
    EXPECT_EQ(Form1->FHintCounter, 0);
    EXPECT_EQ(Ui().lbHint->text(), SClickOnCellHint);
    EXPECT_EQ(Callout()->pos(), start);
    EXPECT_EQ(Callout()->parentWidget(), Ui().tbFullPivot);

    PointAt(RowOf(1, "East"), 1);
    EXPECT_TRUE(Form1->Timer1.isActive());
    EXPECT_EQ(PanelLines().value(0).value(0), QStringLiteral("East"));
}

TEST_F(HintsTest, TheInfoGridsTooltipIsTheWholeTextOfTheCellUnderThePointer)
{
    OpenSales();
    ShowSized(1000, 700);
    QTableWidget* info = Ui().sgInfo;
    ASSERT_GT(info->rowCount(), 2);
    // A narrow column cuts its texts: the tooltip shows them whole.
    info->setColumnWidth(0, 40);
    const QRect heading = info->visualRect(info->model()->index(0, 0));
    QTest::mouseMove(info->viewport(), heading.center());
    const QString text = info->item(0, 0)->text();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(info->toolTip(), text);
    // The tooltip the user sees when the pointer rests there.
    QHelpEvent rest(QEvent::ToolTip, heading.center(), info->viewport()->mapToGlobal(heading.center()));
    QApplication::sendEvent(info->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), text);

    const QRect value = info->visualRect(info->model()->index(2, 1));
    QTest::mouseMove(info->viewport(), value.center());
    EXPECT_EQ(info->toolTip(), info->item(2, 1)->text());
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); })) << "the tip of the other cell goes";

    // Below the last row: no tooltip.
    const QRect last = info->visualRect(info->model()->index(info->rowCount() - 1, 0));
    if (last.bottom() + 10 < info->viewport()->height()) {
        QTest::mouseMove(info->viewport(), QPoint(5, last.bottom() + 10));
        EXPECT_EQ(info->toolTip(), QString());
    }
}

}  // namespace
