#include "AppFixture.h"

#include "PaintedTexts.h"

#include "Cluster.h"
#include "Parameter.h"
#include "PivotGridDelegate.h"
#include "PivotGridModel.h"
#include "PivotChart.h"
#include "Rates.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QScrollBar>

namespace {

class PivotGridTest : public AppFixture {
protected:
    // Dates in two months, with a name longer than 45 characters and a trend text longer
    // than 19 ("Short" falls from 10 to -990 between the base and the current period).
    void OpenCases()
    {
        const QString data = WriteFile(QStringLiteral("Cases.csv"),
                                       {"Date,Item,Amount",
                                        "1/10/2024,A very long product name that runs well past forty-five characters,5",
                                        "2/10/2024,A very long product name that runs well past forty-five characters,7",
                                        "1/10/2024,Short,10", "2/10/2024,Short,-990", "2/20/2024,Last,1"});
        Form1->OpenData(WriteProject(QStringLiteral("Cases.qlm"), data, QStringLiteral("Date"),
                                     QStringLiteral("Amount"), {"Date", "Item"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // The sales register without its date column: no periods, so no trends.
    void OpenSalesWithoutTime()
    {
        Form1->OpenData(WriteProject(QStringLiteral("NoTime.qlm"), WriteSales(), QString(),
                                     QStringLiteral("Amount"), {"Region", "Manager"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    QAbstractItemModel& Model() const { return *Ui().sgAnalysis->model(); }
    QHeaderView& Header() const { return *Ui().sgAnalysis->horizontalHeader(); }

    QString Arrow(int ARow, int AColumn) const
    {
        return Model().data(Model().index(ARow, AColumn), PivotGridModel::TrendArrowRole).toString();
    }

    QStringList Headers() const
    {
        QStringList headers;
        for (int column = 0; column < Model().columnCount(); ++column)
            headers << Model().headerData(column, Qt::Horizontal).toString();
        return headers;
    }

    QStringList UsedNames() const
    {
        QStringList names;
        for (const TParameter* parameter : Kernel().Parameters())
            names << parameter->Name;
        return names;
    }

    // The pop-up menu of a column's header, opened by a right click on it.
    QMenu& OpenHeaderMenu(int AColumn) const
    {
        Ui().sgAnalysis->scrollTo(Model().index(0, AColumn));
        return OpenHeaderMenuAt(Header().sectionViewportPosition(AColumn) + 10);
    }
    QMenu& OpenHeaderMenuAt(int AX) const
    {
        RightClick(Header().viewport(), QPoint(AX, Header().height() / 2));
        return *Form1->pmHeader;
    }

    // The pop-up menu of a cluster's cell, opened by a right click on it.
    QMenu& OpenCellMenu(const TCluster* ACluster) const
    {
        const auto& used = Kernel().Parameters();
        const auto& shown = ACluster->Parameter->Clusters;
        const QModelIndex cell =
            Model().index(int(std::find(shown.begin(), shown.end(), ACluster) - shown.begin()),
                          int(std::find(used.begin(), used.end(), ACluster->Parameter) - used.begin()));
        QTableView* grid = Ui().sgAnalysis;
        grid->scrollTo(cell);
        RightClick(grid->viewport(), grid->visualRect(cell).center());
        return *Form1->pmGrid;
    }

    // "Hide column" chosen from the pop-up menu of a column's header.
    void HideColumnByHeaderMenu(int AColumn) const { ClickMenuItem(OpenHeaderMenu(AColumn), *Ui().acHideColumn); }
};

TEST_F(PivotGridTest, CellTextLinesUpTheStatisticsOfEachColumn)
{
    OpenCases();
    const QString longName = QStringLiteral("A very long product name that runs well past forty-five characters");
    const QString cut = longName.left(45);
    const struct {
        const char* What;
        int Row;
        int Column;
        QString Text;
    } cases[] = {
        {"a long name is cut to 45 characters", 0, 1, "  " + cut + " |12 $   |2    |+2 $ (+40.0%)      "},
        {"shorter names are padded to the longest", 1, 1,
         "  " + QStringLiteral("Last").leftJustified(45) + " |1 $    |1    |+1 $ (+∞)          "},
        {"a trend text longer than 19 is not cut", 2, 1,
         "  " + QStringLiteral("Short").leftJustified(45) + " |-980 $ |2    |-1000 $ (-10,000.0%)"},
        {"the time column pads to its own longest name", 4, 0,
         "  " + QStringLiteral("Day before, 2/19/2024").leftJustified(33) + " |0 $    |0    |0 $ (0.0%)         "},
        {"rows past a column's clusters are blank", 3, 1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PivotCell(c.Row, c.Column), c.Text) << c.What;

    // A trend by count after the long trend by sum starts one place further right.
    Kernel().RatesGrid().FullPivot.Rates[7]->Valid = true;
    Form1->FillGrid();
    EXPECT_EQ(PivotCell(2, 1), "  " + QStringLiteral("Short").leftJustified(45)
                                   + " |-980 $ |2    |-1000 $ (-10,000.0%)|0  (0.0%)          ");
    EXPECT_EQ(PivotCell(0, 1).indexOf(u"|0  (0.0%)"), PivotCell(2, 1).indexOf(u"|0  (0.0%)") - 1);

    // Without any rate switched on a cell holds the lead, the padded name and the gap.
    for (const auto& rate : Kernel().RatesGrid().FullPivot.Rates)
        rate->Valid = false;
    Form1->FillGrid();
    EXPECT_EQ(PivotCell(2, 1), "  " + QStringLiteral("Short").leftJustified(45) + " ");
    EXPECT_EQ(PivotCell(0, 1), "  " + cut + " ");
}

TEST_F(PivotGridTest, ClustersWithoutPassingRowsAreBlankOutsideTheFirstColumn)
{
    OpenSales();
    ShowForm();
    // Under the filter Ann, West has no passing row.
    Form1->SetFilterCandidate(ShownCluster("Manager", "Ann"));
    Form1->FillFilters();
    Form1->spFilterClick(Form1->FFilterSpeedButtons.back());
    TCluster* west = ShownCluster("Region", "West");
    ASSERT_EQ(west->Count, 0);
    const int westRow = int(std::find(UsedColumn("Region")->Clusters.begin(), UsedColumn("Region")->Clusters.end(), west)
                            - UsedColumn("Region")->Clusters.begin());
    EXPECT_TRUE(PivotCell(westRow, 1).isEmpty());
    // The first column shows its clusters without rows all the same.
    TCluster* dayBefore = UsedColumn("Date")->Clusters[4];
    ASSERT_EQ(dayBefore->Count, 0);
    EXPECT_TRUE(PivotCell(4, 0).startsWith("  " + dayBefore->Name));

    // A blank row selects nothing: the filter stays the selection.
    ClickPivotCell(westRow, 1);
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Manager", "Ann"));
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
}

TEST_F(PivotGridTest, ArrowsShowTheTrendOnlyWithATimeColumnAndNeverOnThePeriodClusters)
{
    OpenSales();
    // Region by sum: South (+160, the best), North (-40.5, the worst), East and West rising.
    EXPECT_EQ(Headers(), QStringList({"Period", "Region", "Manager"}));
    const QStringList region = {Arrow(0, 1), Arrow(1, 1), Arrow(2, 1), Arrow(3, 1), Arrow(4, 1)};
    EXPECT_EQ(region, QStringList({"▲", "▼", "▴", "▴", ""}));
    // The year rises most; the two period clusters get no arrow, whatever their change.
    const QStringList time = {Arrow(0, 0), Arrow(1, 0), Arrow(2, 0), Arrow(4, 0), Arrow(5, 0), Arrow(7, 0)};
    EXPECT_EQ(time, QStringList({"▴", "", "", "", "▼", "▲"}));
    EXPECT_EQ(UsedColumn("Date")->Clusters[1]->strSign(), u'+');
    EXPECT_EQ(Model().data(Model().index(0, 1), PivotGridModel::TrendArrowColorRole).value<QColor>(),
              QColor(0xFF008000u));
    EXPECT_EQ(Model().data(Model().index(1, 1), PivotGridModel::TrendArrowColorRole).value<QColor>(),
              QColor(0xFFFF0000u));

    OpenSalesWithoutTime();
    ASSERT_EQ(Headers(), QStringList({"Region", "Manager"}));
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < Model().rowCount(); ++row)
            EXPECT_TRUE(Arrow(row, column).isEmpty()) << row << "," << column;
}

TEST_F(PivotGridTest, PaintsTheTintsAndTheArrowOverTheCell)
{
    OpenSales();
    const PivotGridDelegate& delegate = static_cast<PivotGridDelegate&>(*Ui().sgAnalysis->itemDelegate());
    // One cell painted wide enough that its text leaves the right end untouched.
    const auto paint = [&](int ARow, int AColumn) {
        QImage image(1400, 25, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(Ui().sgAnalysis);
        option.rect = image.rect();
        option.font = Ui().sgAnalysis->font();
        delegate.paint(&painter, option, Model().index(ARow, AColumn));
        return image;
    };
    const auto isTinted = [](const QImage& AImage, QColor ATint) {
        const QColor pixel = AImage.pixelColor(AImage.width() - 2, 12);
        return pixel != QColor(Qt::white) && (ATint == Qt::blue ? pixel.blue() > pixel.green() : pixel.green() > pixel.blue());
    };
    // The time column stands first under "Period": blue; Region is not selected: no tint.
    EXPECT_TRUE(isTinted(paint(3, 0), Qt::blue));
    EXPECT_EQ(paint(6, 1).pixelColor(1398, 12), QColor(Qt::white));
    Form1->SelectParameterColumn(1);
    EXPECT_TRUE(isTinted(paint(6, 1), Qt::green));

    // South's big green arrow stands in the corner, over the two lead blanks.
    const QImage south = paint(0, 1);
    bool greenInCorner = false;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 20; ++y) {
            const QColor pixel = south.pixelColor(x, y);
            greenInCorner = greenInCorner || (pixel.green() > 100 && pixel.red() < 100 && pixel.blue() < 100);
        }
    EXPECT_TRUE(greenInCorner);

    // A column 0 is tinted blue by its header "Period", only while it stands first.
    EXPECT_TRUE(Model().data(Model().index(0, 0), PivotGridModel::PeriodTintRole).toBool());
    Form1->sgAnalysisColumnMoved(0, 1);
    EXPECT_FALSE(Model().data(Model().index(0, 0), PivotGridModel::PeriodTintRole).toBool());
    EXPECT_FALSE(Model().data(Model().index(0, 1), PivotGridModel::PeriodTintRole).toBool());
}

TEST_F(PivotGridTest, FillsColumnsWithTheirWidthsAndARowCountThatNeverShrinks)
{
    OpenSales();
    QTableView* grid = Ui().sgAnalysis;
    EXPECT_EQ(Model().rowCount(), 8);
    EXPECT_EQ(grid->columnWidth(0), 689);
    EXPECT_EQ(grid->columnWidth(1), 530);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 25);
    EXPECT_EQ(Header().height(), 26);
    EXPECT_TRUE(Header().font().bold());
    EXPECT_EQ(Header().font().pixelSize(), 16);
    // Every grid of the window shares the header styling.
    for (QTableView* each : {static_cast<QTableView*>(Ui().sgData), static_cast<QTableView*>(Ui().sgInfo)})
        EXPECT_TRUE(each->horizontalHeader()->font().bold());

    // A width the user gave a column stays with its header through fills and sources.
    grid->setColumnWidth(1, 300);
    Form1->FillGrid();
    EXPECT_EQ(grid->columnWidth(1), 300);
    const QString small = WriteFile(QStringLiteral("Small.csv"), {"REGION,Amount", "North,1", "South,2"});
    Form1->OpenData(WriteProject(QStringLiteral("Small.qlm"), small, QString(), QStringLiteral("Amount"), {"REGION"}),
                    QString());
    ASSERT_EQ(Headers(), QStringList({"REGION"}));
    EXPECT_EQ(grid->columnWidth(0), 300);
    // The smaller source leaves the rows it does not fill blank.
    EXPECT_EQ(Model().rowCount(), 8);
    EXPECT_FALSE(PivotCell(1, 0).isEmpty());
    EXPECT_TRUE(PivotCell(2, 0).isEmpty());
}

// A column is as wide as its longest text, also where that text lies further down than the
// rows a fill measures at once: those are measured while the window is idle. A width the
// user gives a column stays.
TEST_F(PivotGridTest, AColumnWidensToItsLongestTextFarDownButKeepsTheUsersWidth)
{
    // 2,100 customers of 10 each and a last one whose sum, the smallest, writes one character
    // longer than the others'; nothing folded into "Others", not even a negative sum.
    ShareForOthers = -1;
    QStringList lines{"Customer,Amount"};
    for (int i = 0; i < 2100; ++i)
        lines << QStringLiteral("C%1,10").arg(i, 4, 10, QLatin1Char('0'));
    lines << "Debtor,-999.9";
    const QString project = Folder.filePath(QStringLiteral("Customers.qlm"));
    {
        IniFile ini(project);
        ini.WriteString(SectionKernel, KeyFileName, WriteFile(QStringLiteral("Customers.csv"), lines));
        ini.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
        // A width kept by the project that no text fits: the program's own, widened.
        ini.WriteString(SectionColumns, QStringLiteral("Customer"), QStringLiteral("100"));
        ini.UpdateFile();
    }
    Form1->OpenData(project, QString());
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    ShowForm();
    const std::vector<TCluster*>& shown = UsedColumn(QStringLiteral("Customer"))->Clusters;
    const int debtor = int(std::find_if(shown.begin(), shown.end(), [](const TCluster* A) { return A->Name == "Debtor"; })
                           - shown.begin());
    ASSERT_GT(debtor, 2000);
    QTableView* grid = Ui().sgAnalysis;
    QApplication::processEvents();
    grid->scrollTo(Model().index(debtor, 0));
    TPaintedTexts probe({grid});
    const auto debtorWhole = [&] {
        for (const TPaintedText& cell : probe.Paint(grid))
            if (cell.Row == debtor)
                return cell.InPlace == cell.Text;
        return false;
    };
    EXPECT_TRUE(WaitFor(debtorWhole)) << "a column " << grid->columnWidth(0) << " wide";

    // The user narrows the column: it stays so through fills.
    QHeaderView& header = Header();
    const int whole = grid->columnWidth(0);
    const QPoint edge(header.sectionViewportPosition(0) + header.sectionSize(0) - 1, header.height() / 2);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(header.viewport(), edge - QPoint(150, 0));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, edge - QPoint(150, 0));
    const int narrowed = grid->columnWidth(0);
    ASSERT_LT(narrowed, whole);
    Form1->FillGrid();
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), narrowed);
    EXPECT_FALSE(debtorWhole());
}

TEST_F(PivotGridTest, ColumnsKeepTheirWidthsThroughTheOptions)
{
    OpenSales();
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    ASSERT_EQ(grid->columnWidth(0), 689);
    // The rebuild without a money column, then with it again.
    AnswerSettings(QStringLiteral("Date"), QString(), {"Date", "Region", "Manager"});
    Ui().acOptions->trigger();
    ASSERT_FALSE(Kernel().IsMoneyUsed());
    EXPECT_EQ(grid->columnWidth(0), 689);
    EXPECT_EQ(grid->columnWidth(1), 530);

    grid->setColumnWidth(0, 640);
    grid->setColumnWidth(1, 420);
    AnswerSalesSettings();
    Ui().acOptions->trigger();
    ASSERT_TRUE(Kernel().IsMoneyUsed());
    EXPECT_EQ(grid->columnWidth(0), 640);
    EXPECT_EQ(grid->columnWidth(1), 420);

    // The time column moved to the second place: the options put it first again, with its
    // width, and Region keeps its own.
    Form1->sgAnalysisColumnMoved(0, 1);
    ASSERT_EQ(Headers().mid(0, 2), QStringList({"Region", "Period"}));
    // The dialog opens with the money column checked, and keeps it so.
    AnswerSettings(QStringLiteral("Date"), QStringLiteral("Amount"), {"Date", "Region", "Manager", "Amount"});
    Ui().acOptions->trigger();
    ASSERT_EQ(Headers().mid(0, 2), QStringList({"Period", "Region"}));
    EXPECT_EQ(grid->columnWidth(0), 640);
    EXPECT_EQ(grid->columnWidth(1), 420);
}

TEST_F(PivotGridTest, ClickingACellSelectsItsClusterAsTheFilterCandidate)
{
    OpenSales();
    ShowForm();
    TCluster* south = ShownCluster("Region", "South");
    ClickPivotCell(0, 1);
    EXPECT_EQ(Form1->SelectedType(), stCluster);
    EXPECT_EQ(Form1->SelectedCluster(), south);
    EXPECT_EQ(Form1->FSelectedCell, south);
    EXPECT_EQ(Form1->FFilterCandidate, south);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All", "South (Region)"}));

    // After the column's header, a click on the cell that is still current selects again.
    Form1->SelectParameterColumn(2);
    EXPECT_EQ(Form1->SelectedType(), stParameter);
    ASSERT_EQ(Ui().sgAnalysis->currentIndex(), Model().index(0, 2));
    ClickPivotCell(0, 2);
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Manager", "Bob"));

    // A row past the column's clusters selects nothing.
    ClickPivotCell(6, 2);
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Manager", "Bob"));
}

TEST_F(PivotGridTest, AClickScrollsSidewaysOnlyAsFarAsItsCellNeeds)
{
    OpenSales();
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    QScrollBar* bar = grid->horizontalScrollBar();
    const int visible = grid->viewport()->width();
    // Period 689 pixels, Region and Manager 530 each: wider together than the grid.
    ASSERT_LT(visible, 689 + 530);
    enum TExpected { Stays, RightEdgeAtRight, LeftEdgeAtLeft };
    const struct {
        const char* What;
        int Scrolled;
        int Column;
        TExpected Expected;
    } cases[] = {
        {"the first column in view", 0, 0, Stays},
        {"a column in view in the middle", 689 + 530 - visible + 100, 1, Stays},
        {"a column cut at the right", 0, 1, RightEdgeAtRight},
        {"a column cut at the left", 700, 1, LeftEdgeAtLeft},
    };
    for (const auto& c : cases) {
        bar->setValue(c.Scrolled);
        ASSERT_EQ(bar->value(), c.Scrolled) << c.What;
        const QRect cell = grid->visualRect(Model().index(1, c.Column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(std::clamp(cell.center().x(), 1, visible - 2), cell.center().y()));
        EXPECT_EQ(Form1->SelectedCluster(), Kernel().Parameters()[std::size_t(c.Column)]->Clusters[1]) << c.What;
        // The grid scrolls to a clicked cell once the time for a double click has passed: a
        // scroll is waited for, and a grid that must stay is given that time to move wrongly.
        if (c.Expected == Stays)
            QTest::qWait(QApplication::doubleClickInterval() + 200);
        const auto left = [&] { return grid->columnViewportPosition(c.Column); };
        switch (c.Expected) {
        case Stays:
            EXPECT_EQ(bar->value(), c.Scrolled) << c.What;
            break;
        case RightEdgeAtRight:
            EXPECT_TRUE(WaitFor([&] { return std::abs(left() + grid->columnWidth(c.Column) - visible) <= 1; }))
                << c.What << ": the right edge at " << left() + grid->columnWidth(c.Column);
            break;
        case LeftEdgeAtLeft:
            EXPECT_TRUE(WaitFor([&] { return left() == 0; })) << c.What << ": the left edge at " << left();
            break;
        }
    }
}

TEST_F(PivotGridTest, AHeaderSelectsItsColumnAndTheTimeColumnsHeaderSelectsAll)
{
    OpenSales();
    ShowForm();
    ClickPivotCell(0, 1);
    ASSERT_NE(Form1->FFilterCandidate, nullptr);
    QHeaderView& header = Header();
    Ui().sgAnalysis->setColumnWidth(0, 200);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionViewportPosition(2) + 20, 10));
    EXPECT_EQ(Form1->SelectedType(), stParameter);
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), UsedColumn("Manager"));
    // The candidate's button goes; the remembered cell stays.
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All"}));
    EXPECT_EQ(Form1->FSelectedCell, ShownCluster("Region", "South"));
    EXPECT_TRUE(Ui().sgAnalysis->selectionModel()->isColumnSelected(2, QModelIndex()));
    EXPECT_FALSE(Form1->FIsDoNotOnSelectCell);

    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionViewportPosition(0) + 20, 10));
    EXPECT_EQ(Form1->SelectedType(), stCluster);
    EXPECT_EQ(Form1->SelectedCluster(), Kernel().All());

    // A refill keeps a column selected by its header, the time column's too (the whole data)...
    for (const QString column : {"Date", "Manager"}) {
        ClickColumnHeader(column);
        const TSelectedObject selected = Form1->FSelectedObject;
        Form1->FillGrid();
        EXPECT_TRUE(Form1->FSelectedObject == selected) << column.toStdString();
        const int index = column == "Date" ? 0 : 2;
        EXPECT_EQ(Ui().sgAnalysis->currentIndex().column(), index);
        EXPECT_TRUE(Ui().sgAnalysis->selectionModel()->isColumnSelected(index, QModelIndex()));
    }
    // ...and selects the remembered cell again while a cell is the selection: the whole data
    // as the Options dialog leaves it.
    Form1->FSelectedObject = Kernel().All();
    Form1->FillGrid();
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Region", "South"));
    EXPECT_EQ(Ui().sgAnalysis->currentIndex(), Model().index(0, 1));
    // The All cell clicked after the time column's header is a cell selected like any other.
    ClickColumnHeader("Date");
    ClickCluster(Kernel().All());
    EXPECT_TRUE(Form1->FSelectedObject == TSelectedObject(Kernel().All()));
    EXPECT_EQ(Form1->FSelectedCell, Kernel().All());
}

TEST_F(PivotGridTest, AColumnWithoutShownClustersCanBeSelected)
{
    OpenSales();
    ShowForm();
    // A column may end up with no shown cluster (a numeric column without numbers).
    TParameter* manager = UsedColumn("Manager");
    manager->Clusters.clear();
    Form1->FillGrid();
    EXPECT_TRUE(PivotCell(0, 2).isEmpty());
    Form1->SelectParameterColumn(2);
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), manager);
    ClickPivotCell(0, 2);
    EXPECT_EQ(Form1->FSelectedObject.Parameter(), manager);
}

TEST_F(PivotGridTest, MovingAColumnReordersTheUsedColumnsAndEnablesSave)
{
    OpenSales();
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    grid->setColumnWidth(0, 250);
    grid->setColumnWidth(1, 200);
    grid->setColumnWidth(2, 150);
    // Those widths count as the user's: only the move is watched here.
    Ui().acSave->setEnabled(false);
    // Drag Region's header past Manager's.
    QHeaderView& header = Header();
    const QPoint from(header.sectionViewportPosition(1) + 100, 10);
    const QPoint to(header.sectionViewportPosition(2) + 140, 10);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header.viewport(), from + QPoint(20, 0));
    QTest::mouseMove(header.viewport(), to);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, to);

    EXPECT_EQ(UsedNames(), QStringList({"Date", "Manager", "Region"}));
    EXPECT_EQ(Headers(), QStringList({"Period", "Manager", "Region"}));
    EXPECT_TRUE(Ui().acSave->isEnabled());
    // The view shows the model's columns in the model's order, each with its width.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(header.visualIndex(column), column);
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_EQ(grid->columnWidth(2), 200);
    EXPECT_TRUE(PivotCell(0, 2).startsWith("  South"));
    EXPECT_TRUE(PivotCell(0, 1).startsWith("  Bob"));
    // A click reads the moved column's clusters.
    ClickPivotCell(0, 2);
    EXPECT_EQ(Form1->SelectedCluster(), ShownCluster("Region", "South"));
}

TEST_F(PivotGridTest, AWidthTheUserDragsEnablesSaveAndAWidthTheProgramSetsDoesNot)
{
    OpenSales();
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    // The project's own widths, a refill and a rebuild of the grid are no change of the user's.
    Form1->FillGrid();
    Form1->RefreshAll();
    ProcessEventRounds();
    ASSERT_FALSE(Ui().acSave->isEnabled());

    // The user drags Region's right edge in the header, with no click on a cell before.
    QHeaderView& header = Header();
    grid->scrollTo(Model().index(0, 1));
    const QPoint edge(header.sectionViewportPosition(1) + header.sectionSize(1) - 1, header.height() / 2);
    const int before = grid->columnWidth(1);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(header.viewport(), edge - QPoint(40, 0));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, edge - QPoint(40, 0));
    ASSERT_EQ(grid->columnWidth(1), before - 40);
    EXPECT_TRUE(Ui().acSave->isEnabled());

    // So the close question offers to keep it, and the project keeps it.
    QString question;
    AnswerMessageBox(QMessageBox::Yes, &question);
    EXPECT_TRUE(Form1->close());
    EXPECT_EQ(question, SConfirmSaveChanges);
    const IniFile project(Folder.filePath(QStringLiteral("Sales.qlm")));
    EXPECT_EQ(project.ReadFloat(SectionColumns, QStringLiteral("Region"), 0, Kernel().Format()), before - 40);
}

TEST_F(PivotGridTest, HideColumnRefusesTheFirstTheLastAndTheTimeColumn)
{
    OpenSales();
    ShowForm();
    // Three columns: only the middle one goes, and Save stays as it was.
    for (int column : {0, 2}) {
        HideColumnByHeaderMenu(column);
        EXPECT_EQ(UsedNames(), QStringList({"Date", "Region", "Manager"})) << column;
    }
    HideColumnByHeaderMenu(1);
    EXPECT_EQ(UsedNames(), QStringList({"Date", "Manager"}));
    EXPECT_EQ(Headers(), QStringList({"Period", "Manager"}));
    EXPECT_FALSE(Ui().acSave->isEnabled());
    // The column stays in the source's columns.
    EXPECT_EQ(std::count_if(Kernel().ParametersInitial().begin(), Kernel().ParametersInitial().end(),
                            [](const auto& AParameter) { return AParameter->Name == "Region"; }),
              1);

    // Two columns: nothing goes.
    for (int column : {0, 1}) {
        HideColumnByHeaderMenu(column);
        EXPECT_EQ(UsedNames(), QStringList({"Date", "Manager"})) << column;
    }
    // A header beside the columns hides nothing.
    Ui().sgAnalysis->setColumnWidth(0, 100);
    Ui().sgAnalysis->setColumnWidth(1, 100);
    Ui().sgAnalysis->scrollTo(Model().index(0, 0));
    ClickMenuItem(OpenHeaderMenuAt(Header().viewport()->width() - 2), *Ui().acHideColumn);
    EXPECT_EQ(UsedNames(), QStringList({"Date", "Manager"}));
}

TEST_F(PivotGridTest, HideColumnKeepsTheTimeColumnInTheMiddle)
{
    const QString project = WriteProject(QStringLiteral("Four.qlm"), WriteSales(), QStringLiteral("Date"),
                                         QStringLiteral("Amount"), {"Date", "Region", "Manager"});
    Form1->OpenData(project, QString());
    ShowForm();
    Form1->sgAnalysisColumnMoved(0, 1);
    ASSERT_EQ(UsedNames(), QStringList({"Region", "Date", "Manager"}));
    HideColumnByHeaderMenu(1);
    EXPECT_EQ(UsedNames(), QStringList({"Region", "Date", "Manager"}));
}

TEST_F(PivotGridTest, HidingAColumnSelectsNothingNew)
{
    // Manager stands between the time column and Region: Qt moves the grid's cursor from a
    // hidden Manager cell onto Region.
    const struct {
        const char* What;
        std::function<void()> Select;
        std::function<QMenu&()> OpenMenu;
    } cases[] = {
        {"a cell of the column, hidden from its menu", [this] { ClickCluster("Manager", "Ann"); },
         [this]() -> QMenu& { return OpenCellMenu(ShownCluster("Manager", "Ann")); }},
        {"the column itself", [this] { ClickColumnHeader("Manager"); },
         [this]() -> QMenu& { return OpenHeaderMenu(1); }},
        {"a cell of another column", [this] { ClickCluster("Region", "South"); },
         [this]() -> QMenu& { return OpenHeaderMenu(1); }},
        {"the header of the time column", [this] { ClickColumnHeader("Date"); },
         [this]() -> QMenu& { return OpenHeaderMenu(1); }},
    };
    for (const auto& c : cases) {
        OpenSalesUsing({"Date", "Manager", "Region"});
        ShowForm();
        ClickCluster("Region", "North");
        c.Select();
        QMenu& menu = c.OpenMenu();
        const TSelectedObject selected = Form1->FSelectedObject;
        const TCluster* cell = Form1->FSelectedCell;
        const TCluster* candidate = Form1->FFilterCandidate;
        const QStringList buttons = FilterButtonTexts();
        const int hints = Form1->FHintCounter;
        const QString title = Form1->PivotChart().Title();
        const QString info = Ui().sgInfo->item(0, 1)->text() + Ui().sgInfo->item(0, 0)->text();

        ClickMenuItem(menu, *Ui().acHideColumn);
        ASSERT_EQ(UsedNames(), QStringList({"Date", "Region"})) << c.What;
        EXPECT_TRUE(Form1->FSelectedObject == selected) << c.What;
        EXPECT_EQ(Form1->FSelectedCell, cell) << c.What;
        EXPECT_EQ(Form1->FFilterCandidate, candidate) << c.What;
        EXPECT_EQ(FilterButtonTexts(), buttons) << c.What;
        EXPECT_EQ(Form1->FHintCounter, hints) << c.What;
        EXPECT_EQ(Form1->PivotChart().Title(), title) << c.What;
        EXPECT_EQ(Ui().sgInfo->item(0, 1)->text() + Ui().sgInfo->item(0, 0)->text(), info) << c.What;
    }
}

TEST_F(PivotGridTest, DoubleClickAppliesTheCellAsAFilterAndShowsTheData)
{
    OpenSales();
    ShowForm();
    QTableView* grid = Ui().sgAnalysis;
    const QModelIndex south = Model().index(0, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(south).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(south).center());
    ASSERT_EQ(Kernel().Filters().size(), 2u);
    EXPECT_EQ(Kernel().Filters()[1]->Name, "South");
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 3u);
    EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbData);
}

TEST_F(PivotGridTest, ANewSourceForgetsTheSelectionOfThePreviousOne)
{
    OpenSales();
    ShowForm();
    ClickPivotCell(0, 1);
    ASSERT_NE(Form1->FFilterCandidate, nullptr);
    // The cell's cluster goes with the previous kernel: the refill must not select it again.
    OpenSalesWithoutTime();
    EXPECT_EQ(Form1->FSelectedCell, nullptr);
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
    EXPECT_EQ(Form1->SelectedCluster(), Kernel().All());
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All"}));
    EXPECT_EQ(Headers(), QStringList({"Region", "Manager"}));
}

TEST_F(PivotGridTest, AnOpenedSourceLeavesNoCellSelectedBehindTheUsersBack)
{
    // Without a time column the first cell is an ordinary cluster: focusing the grid must
    // not make it the selection and the filter candidate.
    ShowForm();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
    OpenSalesWithoutTime();
    Ui().sgInfo->setFocus();
    Ui().sgAnalysis->setFocus();
    EXPECT_EQ(Form1->SelectedCluster(), Kernel().All());
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All"}));
}

}  // namespace
