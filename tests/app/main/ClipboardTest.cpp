#include "AppFixture.h"

#include <QChartView>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>

namespace {

class ClipboardTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetClipboard("before");
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static void SetClipboard(const QString& AText) { QGuiApplication::clipboard()->setText(AText); }

    // Sales with Date and Region used, Manager a source column only, the rows of North left.
    void OpenNorth()
    {
        OpenSalesUsing({"Date", "Region"});
        Kernel().AddFilter(ShownCluster("Region", "North"));
        Form1->FillDetails();
    }
    void SwitchOnOnly(TRatesArray& ARates, const QStringList& ANames) const
    {
        for (const auto& rate : ARates.Rates)
            rate->Valid = ANames.contains(rate->Name);
    }
    void SelectInfo(TCluster* ACluster) const
    {
        Form1->FSelectedObject = ACluster;
        Form1->FillInfo(ACluster);
    }
};

TEST_F(ClipboardTest, EachGridCopiesInItsExactTextFormat)
{
    OpenNorth();
    SwitchOnOnly(Kernel().RatesGrid().InfoPanel, {"Sum", "Count"});
    SwitchOnOnly(Kernel().RatesGrid().FastPivot, {"Sum", "Count"});
    SelectInfo(ShownCluster("Region", "North"));

    // The info grid: a tab after each header; the heading row has an empty value.
    Ui().acCopyProperties->trigger();
    EXPECT_EQ(Clipboard(), "Rate\tValue\t\r\n"
                           "Region > North\t\r\n"
                           "Sum\t$260.50\r\n"
                           "Count\t4\r\n");

    // The Data tab: the filtered rows, every source column, cells as loaded, a tab after each.
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), "Date\tRegion\tManager\tAmount\t\r\n"
                           "1/5/2024\tNorth\tAnn\t100.50\t\r\n"
                           "1/17/2024\tNorth\tBob\t50\t\r\n"
                           "2/6/2024\tNorth\tAnn\t20\t\r\n"
                           "2/20/2024\tNorth\tCid\t90\t\r\n");

    // The Fast Pivot Table of North's column (the filter leaves only North with rows).
    Ui().TabControl1->setCurrentWidget(Ui().tbFastPivot);
    Ui().acChangeColumsRows->trigger();
    const TParameter& region = *ShownCluster("Region", "North")->Parameter;
    QString expected = "Region\t";
    for (const TCluster* cluster : region.Clusters)
        expected += cluster->Name + "\t";
    expected += "\r\nSum";
    for (const TCluster* cluster : region.Clusters)
        expected += cluster->Name == "North" ? "\t$260.50" : "\t$0.00";
    expected += "\r\nCount";
    for (const TCluster* cluster : region.Clusters)
        expected += cluster->Name == "North" ? "\t4" : "\t0";
    expected += "\r\n";
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), expected);
}

TEST_F(ClipboardTest, AOneColumnFullPivotTableCopiesItsTrimmedCellsAndACellItsWholeText)
{
    // No time column: Region is the grid's only column.
    Form1->OpenData(WriteProject("Regions.qlm", WriteSales(), QString(), "Amount", {"Region"}), QString());
    ASSERT_EQ(Kernel().Parameters().size(), 1u);
    SwitchOnOnly(Kernel().RatesGrid().FullPivot, {"Count"});
    Form1->FillGrid();
    const TParameter& region = *UsedColumn("Region");
    QString expected = "Region\t\r\n";
    for (std::size_t row = 0; row < region.Clusters.size(); ++row) {
        const QString cell = PivotCell(int(row), 0);
        EXPECT_TRUE(cell.startsWith("  " + region.Clusters[row]->Name)) << cell.toStdString();
        expected += cell.trimmed() + "\r\n";
    }
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), expected);
    EXPECT_TRUE(Clipboard().contains("\r\nNorth |4\r\n")) << Clipboard().toStdString();

    // A cell is copied as the grid holds it: the lead, the padding and the "|" fields.
    Ui().sgAnalysis->setCurrentIndex(Ui().sgAnalysis->model()->index(1, 0));
    Ui().acCopyCell->trigger();
    EXPECT_EQ(Clipboard(), PivotCell(1, 0));
    EXPECT_TRUE(Clipboard().startsWith("  "));
}

TEST_F(ClipboardTest, AnyTableCopiesItsCellsTrimmedInTheOrderShown)
{
    // A one-column pivot: a header line ending in a tab, one line per row.
    QStandardItemModel pivot(2, 1);
    pivot.setHorizontalHeaderLabels({" Region "});
    pivot.setItem(0, 0, new QStandardItem("  North  |$260.50 |4    "));
    pivot.setItem(1, 0, new QStandardItem("  South  |$560.00 |3    "));
    QTableView view;
    view.setModel(&pivot);
    Form1->CopyGridToClipboard(&view);
    EXPECT_EQ(Clipboard(), "Region\t\r\nNorth  |$260.50 |4\r\nSouth  |$560.00 |3\r\n");

    // Moved columns copy where they stand, hidden ones not at all; a no-break space is a
    // cell's text, not a blank.
    QStandardItemModel table(1, 3);
    table.setHorizontalHeaderLabels({"A", "B", "C"});
    table.setItem(0, 0, new QStandardItem("a"));
    table.setItem(0, 1, new QStandardItem(QString(QChar(0x00A0))));
    table.setItem(0, 2, new QStandardItem("\tc\n"));
    view.setModel(&table);
    view.horizontalHeader()->moveSection(2, 0);
    view.setColumnHidden(0, true);
    Form1->CopyGridToClipboard(&view);
    EXPECT_EQ(Clipboard(), QString("C\tB\t\r\nc\t") + QChar(0x00A0) + "\r\n");
}

TEST_F(ClipboardTest, CopySelectedCellCopiesTheCurrentCellOfTheActiveGrid)
{
    OpenNorth();
    QTableView* data = Ui().sgData;
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    // Nothing current yet: nothing copied.
    Ui().acCopyCell->trigger();
    EXPECT_EQ(Clipboard(), "before");

    const struct {
        int Row;
        int Column;
        QString Text;
    } cells[] = {{1, 0, "3"}, {1, 4, "50"}, {3, 1, "2/20/2024"}, {0, 3, "Ann"}};
    for (const auto& cell : cells) {
        data->setCurrentIndex(data->model()->index(cell.Row, cell.Column));
        Ui().acCopyCell->trigger();
        EXPECT_EQ(Clipboard(), cell.Text) << cell.Row << "," << cell.Column;
    }

    Ui().TabControl1->setCurrentWidget(Ui().tbFastPivot);
    QTableView* pivot = Ui().sgFastPivot;
    pivot->setCurrentIndex(pivot->model()->index(0, 0));
    Ui().acCopyCell->trigger();
    EXPECT_EQ(Clipboard(), CellText(pivot, 0, 0));
    EXPECT_FALSE(Clipboard().isEmpty());
}

TEST_F(ClipboardTest, WithTheInfoGridFocusedCopyGridCopiesItOnAnyTab)
{
    OpenSales();
    SwitchOnOnly(Kernel().RatesGrid().InfoPanel, {"Count"});
    SelectInfo(ShownCluster("Region", "West"));
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
    Ui().sgInfo->setFocus();
    ASSERT_TRUE(Ui().sgInfo->hasFocus());

    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), "Rate\tValue\t\r\nRegion > West\t\r\nCount\t1\r\n");
    Ui().sgInfo->setCurrentCell(1, 1);
    Ui().acCopyCell->trigger();
    EXPECT_EQ(Clipboard(), "1");
}

TEST_F(ClipboardTest, EmptyGridsCopyAnEmptyTextAndGridsWithoutColumnsNothing)
{
    OpenSales();
    // The Fast Pivot Table has no columns before it is first shown.
    Ui().TabControl1->setCurrentIndex(Ui().TabControl1->indexOf(Ui().tbFastPivot));
    Form1->FSelectedObject = {};
    Form1->FillFastPivot();
    ASSERT_EQ(Ui().sgFastPivot->model()->columnCount(), 0);
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), "before");

    // Exchanged without a valid rate: headers and no rows, which copies as nothing.
    for (const auto& rate : Kernel().RatesGrid().FastPivot.Rates)
        rate->Valid = false;
    Form1->FSelectedObject = Kernel().All();
    Ui().acChangeColumsRows->trigger();
    ASSERT_EQ(Ui().sgFastPivot->model()->rowCount(), 0);
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), "");

    // Filters that leave no row.
    SetClipboard("before");
    Kernel().AddFilter(ShownCluster("Region", "West"));
    Kernel().AddFilter(ShownCluster("Manager", "Ann"));
    ASSERT_TRUE(Kernel().InitialDataFiltered().empty());
    Form1->FillDetails();
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    Ui().acCopyGrid->trigger();
    EXPECT_EQ(Clipboard(), "");
}

TEST_F(ClipboardTest, CopyChartPutsTheChartViewsPictureOnTheClipboard)
{
    OpenSales();
    Form1->show();
    Ui().acCopyChart->trigger();
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Form1->Chart()->grab().size());
}

TEST_F(ClipboardTest, AChartCopiedBeforeTheWindowPaintedItStillShowsWhole)
{
    OpenSales();
    Form1->resize(1200, 800);
    ShowForm();
    ClickCluster("Region", "North");
    ShownChart();
    // A style chosen and the chart copied at once, as a shortcut may follow a click before
    // the window paints: the picture is taken of the new chart.
    Ui().acChartCompareLines->trigger();
    Ui().acCopyChart->trigger();
    const QImage shown = ShownChart();
    // The chart painted anew, whole, shows the same: nothing of the chart before is left.
    Form1->Chart()->viewport()->update();
    EXPECT_TRUE(LooksAlike(ShownChart(), shown));
}

}  // namespace
