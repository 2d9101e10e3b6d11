// Numbers and names read whole, in each language and in windows 800, 1366 and 1920 pixels wide
// (those the screen holds; on a smaller screen the whole screen): the info panel, the Full
// Pivot Table, the rates grid of the Options dialog, the pie's marks and legend and the legend
// of the compared periods. What Qt paints is read through TPaintedTexts; the chart's own texts
// through its legend's lines and its marks' places.

#include "ScreenFixture.h"

#include "ChartLegend.h"
#include "ChartMark.h"
#include "PaintedTexts.h"
#include "PivotChart.h"

#include <QChartView>
#include <QDate>
#include <QTabBar>
#include <QTabWidget>

#include <set>
#include <vector>

namespace {

const char* const Languages[] = {"English", "Deutsch", "Русский", "Español", "Français", "Italiano"};

class ScreenTextsCases : public ScreenFixture {
protected:
    // The program started in ALanguage, as after a user chose it in the Options dialog.
    static void StartIn(const char* ALanguage)
    {
        ResetTextTable();
        RestartForms(QString(), [ALanguage](QSettings& AStore) {
            AStore.setValue(QStringLiteral("Common/Language"), QString::fromUtf8(ALanguage));
        });
    }

    // Two years of sales to twenty customers in four regions, each amount above a billion: the
    // total is as long as a million-row register's. Opened with Date as time and Amount as
    // money.
    void OpenBillions()
    {
        QStringList lines{"Date,Region,Customer,Amount"};
        const char* regions[] = {"North", "South", "East", "West"};
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("%1,%2,Customer %3,%4")
                         .arg(QDate(2024, 1, 1).addDays(i * 9).toString(QStringLiteral("M/d/yyyy")))
                         .arg(QLatin1String(regions[i % 4]))
                         .arg(i % 20 + 1)
                         .arg(1234567890.12 + i * 1000.5, 0, 'f', 2);
        Form1->OpenData(WriteProject(QStringLiteral("Billions.qlm"), WriteFile(QStringLiteral("Billions.csv"), lines),
                                     QStringLiteral("Date"), QStringLiteral("Amount"), {"Date", "Region", "Customer"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // The window sizes to try: those of 800, 1366 and 1920 pixels' width the screen holds, or
    // else the whole screen.
    static std::vector<QSize> WindowSizes()
    {
        std::vector<QSize> sizes;
        for (const QSize size : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)})
            if (size.width() <= Room().width())
                sizes.push_back(size.boundedTo(Room().size()));
        if (sizes.empty())
            sizes.push_back(Room().size());
        return sizes;
    }

    // Paints AGrid's rows from AFirstRow on, a page at a time with AColumn in view, and hands
    // each cell painted to ACheck.
    static void ForEachPaintedCell(QTableView* AGrid, int AColumn, int AFirstRow,
                                   const std::function<void(const TPaintedText&)>& ACheck)
    {
        TPaintedTexts probe({AGrid});
        const QAbstractItemModel* model = AGrid->model();
        for (int row = AFirstRow; row < model->rowCount();) {
            AGrid->scrollTo(model->index(row, AColumn), QAbstractItemView::PositionAtTop);
            int next = row + 1;
            for (const TPaintedText& cell : probe.Paint(AGrid)) {
                if (cell.Row < AFirstRow)
                    continue;
                ACheck(cell);
                next = std::max(next, cell.Row + 1);
            }
            row = next;
        }
    }

    // Every text of the grid's columns stands whole in its cell.
    static void ExpectCellsWhole(QTableView* AGrid, const char* AWhat)
    {
        for (int column = 0; column < AGrid->model()->columnCount(); ++column)
            ForEachPaintedCell(AGrid, column, 0, [&](const TPaintedText& ACell) {
                if (ACell.Column == column) {
                    EXPECT_EQ(ACell.InPlace, ACell.Text) << AWhat << ": " << testing::PrintToString(ACell);
                }
            });
    }

    // Every header section of the grid shows its text whole.
    static void ExpectHeaderWhole(QTableView* AGrid, const char* AWhat)
    {
        QHeaderView* header = AGrid->horizontalHeader();
        TPaintedTexts probe({header});
        for (int column = 0; column < header->count(); ++column) {
            AGrid->scrollTo(AGrid->model()->index(0, column));
            bool painted = false;
            for (const TPaintedText& section : probe.Paint(header))
                if (section.Column == column) {
                    painted = true;
                    EXPECT_EQ(section.InPlace, section.Text) << AWhat << ": " << testing::PrintToString(section);
                }
            EXPECT_TRUE(painted) << AWhat << ": section " << column;
        }
    }

    // The info panel shows every statistic's name and value whole, side by side in its view; in
    // a window narrower than 800 pixels, where the chart leaves it too little room, its values
    // stand whole beside the names that it scrolls to.
    void ExpectInfoPanelWhole() const
    {
        QTableWidget* info = Ui().sgInfo;
        ASSERT_GT(info->rowCount(), 1);
        const bool inView = Form1->width() >= 800;
        std::set<int> values;
        ForEachPaintedCell(info, 0, 1, [&](const TPaintedText& ACell) {
            if (ACell.Column == 1)
                values.insert(ACell.Row);
            EXPECT_EQ(inView ? ACell.InView : ACell.InPlace, ACell.Text)
                << "info panel " << info->width() << " wide: " << testing::PrintToString(ACell);
        });
        EXPECT_EQ(int(values.size()), info->rowCount() - 1);
    }

    // A rectangle of the chart's scene lies within what the chart's view shows.
    static void ExpectInChartView(const QRectF& AInScene, const std::string& AWhat)
    {
        const QChartView* view = Form1->Chart();
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        EXPECT_TRUE(shown.contains(AInScene)) << AWhat << " at " << Text(AInScene.toAlignedRect()) << " in "
                                              << Text(shown.toAlignedRect());
    }

    // The legend lists its entries' names and its last line whole, broken into lines that each
    // fit their column (the last line between its words), and lies within the chart. In a
    // window narrower than 800 pixels, whose chart may be too small for it, it may show nothing
    // instead.
    static void ExpectLegendWhole(const char* AWhat)
    {
        const TChartLegend& legend = Form1->PivotChart().Legend();
        ASSERT_TRUE(legend.isVisible()) << AWhat;
        if (Form1->width() < 800 && legend.ShownCount() == 0)
            return;
        ASSERT_GT(legend.ShownCount(), 0) << AWhat;
        const QFontMetricsF metrics(legend.Font());
        const auto expectWhole = [&](const QStringList& ALines, QString AText, qreal AWidth) {
            for (const QString& line : ALines)
                EXPECT_LE(metrics.horizontalAdvance(line), AWidth) << AWhat << ": " << line.toStdString();
            EXPECT_EQ(ALines.join(QString()).remove(u' '), AText.remove(u' ')) << AWhat;
        };
        for (int k = 0; k < legend.ShownCount(); ++k)
            expectWhole(legend.NameLines(k), legend.Entries()[std::size_t(k)].Columns.value(0), legend.ColumnWidth(0));
        expectWhole(legend.MoreLines(), legend.MoreLine(), legend.boundingRect().width());
        EXPECT_EQ(legend.MoreLines().join(u' '), legend.MoreLine()) << AWhat;
        ExpectInChartView(legend.mapRectToScene(legend.boundingRect()), AWhat);
    }

    // The pie's marks that show stand whole within the chart.
    static void ExpectPieMarksWhole()
    {
        int shown = 0;
        for (const TChartMark* mark : Form1->PivotChart().PieMarks()) {
            if (!mark->isVisible())
                continue;
            ++shown;
            ExpectInChartView(mark->parentItem()->mapRectToScene(mark->Box()), "mark " + mark->Text().toStdString());
        }
        EXPECT_GT(shown, 0);
    }
};

TEST_F(ScreenTextsCases, NumbersAndNamesReadWhole)
{
    for (const char* language : Languages) {
        SCOPED_TRACE(language);
        StartIn(language);
        ShowForm();
        OpenBillions();
        // A year against the year before: the periods' names differ only in their years.
        Ui().acCompareCurYearSameLastYear->trigger();
        for (const QSize size : WindowSizes()) {
            SCOPED_TRACE(testing::Message() << "window " << size.width() << "x" << size.height());
            Form1->setGeometry(QRect(Room().topLeft(), size));
            QApplication::processEvents();

            // The time column's header selects the whole data, whose sum is the longest.
            ClickColumnHeader(QStringLiteral("Date"));
            QApplication::processEvents();
            ExpectInfoPanelWhole();
            ExpectCellsWhole(Ui().sgAnalysis, "Full Pivot Table");

            // The chart counts: at 800 pixels the info panel's amounts leave a pie of
            // billions no room for its legend (which then shows nothing rather than cut them).
            Ui().acRateCount->trigger();
            ClickColumnHeader(QStringLiteral("Customer"));
            ASSERT_EQ(Form1->ChartStyle(), csPie);
            QApplication::processEvents();
            ExpectLegendWhole("pie legend");
            ExpectPieMarksWhole();

            ClickCluster(QStringLiteral("Region"), QStringLiteral("North"));
            Ui().acChartCompareLines->trigger();
            QApplication::processEvents();
            ExpectLegendWhole("compared periods");
        }

        OnDialog(
            "fmTimeMoney",
            [](QWidget* ADialog) {
                auto* tabs = ADialog->findChild<QTabWidget*>(QStringLiteral("TabControl1"));
                const int page = tabs->indexOf(ADialog->findChild<QWidget*>(QStringLiteral("tbCalculatedValues")));
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
                auto* rates = ADialog->findChild<QTableView*>(QStringLiteral("GridSettings"));
                ASSERT_TRUE(rates->isVisible());
                ExpectHeaderWhole(rates, "rates header");
                ExpectCellsWhole(rates, "rates");
            },
            [this] { Ui().acOptions->trigger(); });
    }
}

}  // namespace
