// A blank cell of the Full Pivot Table stands for nothing: under a filter a cluster without
// passing rows leaves its row blank (outside the first column), and no click, drag, key or
// hover may make it the selection, the filter candidate or the hover panel's cluster.
#include "AppFixture.h"

#include "PivotChart.h"
#include "PivotGridModel.h"

#include <QClipboard>

namespace {

class BlankCellsTest : public AppFixture {
protected:
    // Returns in East make its sum negative, so that under the filter Ann the Region column
    // reads North, West, a blank row (South, which Ann never sold to), East; Manager reads Ann
    // and two blank rows (Bob, Cid); the time column fills all eight rows.
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every region keeps a row of its own.
        ShareForOthers = 0;
        const QString data = WriteFile(QStringLiteral("Returns.csv"),
                                       {"Date,Region,Manager,Amount", "1/5/2024,North,Ann,100",
                                        "1/9/2024,South,Bob,200", "1/17/2024,East,Ann,-30", "2/2/2024,South,Cid,300",
                                        "2/6/2024,North,Ann,20", "2/11/2024,East,Bob,-10", "2/20/2024,West,Ann,40"});
        Form1->OpenData(WriteProject(QStringLiteral("Returns.qlm"), data, QStringLiteral("Date"),
                                     QStringLiteral("Amount"), {"Date", "Region", "Manager"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        ShowForm();
        // The pointer's moves reach only what lies on the screen.
        Form1->resize(1000, 600);
        QApplication::processEvents();
        ClickCluster("Manager", "Ann");
        ClickLastFilterButton();
        ASSERT_EQ(Kernel().Filters().size(), 2u);
        // The guidance callout would stand over the cells.
        QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
        ASSERT_FALSE(Ui().CalloutPanel1->isVisible());
        const struct {
            int Row;
            int Column;
            QString Name;
        } layout[] = {{0, 1, "North"}, {1, 1, "West"}, {2, 1, ""}, {3, 1, "East"},
                      {0, 2, "Ann"},   {1, 2, ""},     {2, 2, ""},  {3, 2, ""}};
        for (const auto& cell : layout)
            ASSERT_EQ(PivotCell(cell.Row, cell.Column).section(u' ', 2, 2), cell.Name) << cell.Row << "," << cell.Column;
        ASSERT_EQ(ShownCluster("Region", "South")->Count, 0);
        ASSERT_EQ(UsedColumn("Region")->Clusters[2], ShownCluster("Region", "South"));
    }

    QTableView* Grid() const { return Ui().sgAnalysis; }
    QPoint CellCentre(int ARow, int AColumn) const
    {
        const QModelIndex index = Grid()->model()->index(ARow, AColumn);
        Grid()->scrollTo(index);
        return Grid()->visualRect(index).center();
    }
    QPoint Cursor() const { return {Grid()->currentIndex().column(), Grid()->currentIndex().row()}; }

    // Everything a selection changes in the window.
    struct TSelectionShown {
        TSelectedObject Selected;
        const TCluster* Cell;
        const TCluster* Candidate;
        QStringList Buttons;
        QString ChartTitle;
        QString InfoHeading;
        QPoint Cursor;
        bool operator==(const TSelectionShown&) const = default;
    };
    TSelectionShown Shown() const
    {
        return {Form1->FSelectedObject, Form1->FSelectedCell, Form1->FFilterCandidate, FilterButtonTexts(),
                Form1->PivotChart().Title(), Ui().sgInfo->item(0, 0)->text(), Cursor()};
    }

    // No cluster without passing rows is selected or waits to be applied.
    void ExpectNoEmptyClusterChosen() const
    {
        if (const TCluster* selected = Form1->SelectedCluster()) {
            EXPECT_GT(selected->Count, 0) << selected->Name.toStdString();
        }
        if (const TCluster* candidate = Form1->FFilterCandidate) {
            EXPECT_GT(candidate->Count, 0) << candidate->Name.toStdString();
        }
        for (const TCluster* filter : Kernel().Filters())
            EXPECT_GT(filter->Count, 0) << filter->Name.toStdString();
    }
};

TEST_F(BlankCellsTest, AClickOnABlankCellKeepsWhateverWasSelected)
{
    const struct {
        const char* What;
        std::function<void()> Select;
    } before[] = {
        {"a cell", [this] { ClickCluster("Region", "West"); }},
        {"a column", [this] { ClickColumnHeader("Region"); }},
        {"the time column, which stands for the whole data", [this] { ClickColumnHeader("Date"); }},
    };
    // South, which has no row under the filter; Bob, likewise; a row past Manager's clusters.
    const QPoint blanks[] = {{1, 2}, {2, 1}, {2, 5}};
    for (const auto& each : before) {
        SCOPED_TRACE(each.What);
        each.Select();
        const TSelectionShown shown = Shown();
        const int hints = Form1->FHintCounter;
        for (const QPoint& blank : blanks) {
            SCOPED_TRACE(testing::Message() << "cell " << blank.y() << "," << blank.x());
            QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(blank.y(), blank.x()));
            EXPECT_TRUE(Shown() == shown);
            // A double click neither applies anything nor turns to the Data tab.
            QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(blank.y(), blank.x()));
            EXPECT_TRUE(Shown() == shown);
            EXPECT_EQ(Kernel().Filters().size(), 2u);
            EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbFullPivot);
        }
        EXPECT_EQ(Form1->FHintCounter, hints) << "a blank cell is no selection for the tips";
        ExpectNoEmptyClusterChosen();
    }
}

TEST_F(BlankCellsTest, ADragPassesOverBlankCellsAndARightClickOnOneKeepsTheSelectedCell)
{
    TCluster* west = ShownCluster("Region", "West");
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    ASSERT_EQ(Form1->SelectedCluster(), west);
    QTest::mouseMove(Grid()->viewport(), CellCentre(2, 1));
    EXPECT_EQ(Form1->SelectedCluster(), west);
    EXPECT_EQ(Form1->FFilterCandidate, west);
    EXPECT_EQ(Cursor(), QPoint(1, 1));
    QTest::mouseMove(Grid()->viewport(), CellCentre(3, 1));
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Region", "East"));
    QTest::mouseMove(Grid()->viewport(), CellCentre(3, 2));
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(3, 2));
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Region", "East"));
    EXPECT_EQ(Cursor(), QPoint(1, 3));

    // The pop-up menu of a blank cell: "Copy selected cell" copies the cell that is selected.
    ClickCluster(west);
    const TSelectionShown shown = Shown();
    RightClick(Grid()->viewport(), CellCentre(2, 1));
    EXPECT_TRUE(Shown() == shown);
    ClickMenuItem(*Form1->pmGrid, *Ui().acCopyCell);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), PivotCell(1, 1));
    ExpectNoEmptyClusterChosen();
}

TEST_F(BlankCellsTest, KeysPassOverBlankCellsOrStayOnTheLastCellThatShowsACluster)
{
    const struct {
        const char* What;
        QPoint From;  // column, row
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QPoint To;
    } cases[] = {
        {"Down over South", {1, 1}, Qt::Key_Down, {}, {1, 3}},
        {"Up over South", {1, 3}, Qt::Key_Up, {}, {1, 1}},
        {"Ctrl+Down over South", {1, 1}, Qt::Key_Down, Qt::ControlModifier, {1, 3}},
        {"Down below East, the column's last shown cluster", {1, 3}, Qt::Key_Down, {}, {1, 3}},
        {"Right onto Bob", {1, 1}, Qt::Key_Right, {}, {1, 1}},
        {"Ctrl+Right onto Bob", {1, 1}, Qt::Key_Right, Qt::ControlModifier, {1, 1}},
        {"Tab over South and Cid", {0, 2}, Qt::Key_Tab, {}, {0, 3}},
        {"Shift+Tab over Cid and South", {0, 3}, Qt::Key_Backtab, Qt::ShiftModifier, {0, 2}},
        {"End in West's row", {0, 1}, Qt::Key_End, {}, {1, 1}},
        {"Ctrl+End down Region", {1, 1}, Qt::Key_End, Qt::ControlModifier, {1, 3}},
        {"Page Down in Region", {1, 0}, Qt::Key_PageDown, {}, {1, 3}},
        {"Page Down in Manager", {2, 0}, Qt::Key_PageDown, {}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ClickPivotCell(c.From.y(), c.From.x());
        ASSERT_EQ(Cursor(), c.From);
        QTest::keyClick(Grid(), c.Key, c.Modifiers);
        EXPECT_EQ(Cursor(), c.To);
        EXPECT_EQ(QApplication::focusWidget(), Grid());
        // The cell the cursor stands on is the selection, with its candidate (Ann is applied).
        TCluster* shown = Kernel().Parameters()[std::size_t(Cursor().x())]->Clusters[std::size_t(Cursor().y())];
        EXPECT_EQ(Form1->SelectedCluster(), shown);
        EXPECT_EQ(Form1->FFilterCandidate, shown == ShownCluster("Manager", "Ann") ? nullptr : shown);
        ExpectNoEmptyClusterChosen();
    }
}

// Enter applies the cell the cursor stands on. A click on a blank cell leaves the cursor and
// the candidate where they were, so Enter applies that cell, never the blank one's cluster.
TEST_F(BlankCellsTest, EnterNeverAppliesTheClusterOfABlankCell)
{
    TCluster* west = ShownCluster("Region", "West");
    ClickCluster(west);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    QTest::keyClick(Grid(), Qt::Key_Return);
    ASSERT_EQ(Kernel().Filters().size(), 3u);
    EXPECT_EQ(Kernel().Filters()[2], west);
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 1u);
    ExpectNoEmptyClusterChosen();
}

TEST_F(BlankCellsTest, TheHoverPanelNeverDescribesABlankCell)
{
    QWidget* panel = Ui().pnHint;
    for (const QPoint& blank : {QPoint(1, 2), QPoint(2, 1), QPoint(2, 6)}) {
        SCOPED_TRACE(testing::Message() << "cell " << blank.y() << "," << blank.x());
        QTest::mouseMove(Grid()->viewport(), CellCentre(0, 1));
        QTest::mouseMove(Grid()->viewport(), CellCentre(1, 1));
        ASSERT_TRUE(WaitFor([panel] { return panel->isVisible(); }));
        ASSERT_EQ(Form1->FHintRateNames.front()->text(), "West");
        QTest::mouseMove(Grid()->viewport(), CellCentre(blank.y(), blank.x()));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(Form1->Timer1.isActive()) << "no panel is due";
    }
}

}  // namespace
