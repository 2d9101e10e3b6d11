// The chart's texts as the user reads them, in every style, in windows from the smallest to a
// wide one and at a screen scale of 1.5: labels whole and apart, the legend saying what it
// leaves out, the info panel giving way to the chart.
#include "AppFixture.h"

#include "ChartLabelRow.h"
#include "ChartLegend.h"
#include "PivotChart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QProcess>
#include <QSplitter>
#include <QValueAxis>

#include <functional>

namespace {

// A text of the chart as drawn: its text and the outline of its letters in the view.
struct TDrawnText {
    QString Text;
    QPolygonF Outline;
    bool Turned = false;
};

class ChartLabelsTest : public AppFixture {
protected:
    // Two years of daily sales of thirty customers, each with the same share, so that the
    // pie has thirty slices and none is folded into "Others".
    void OpenTwoYears()
    {
        QStringList lines{"Date,Customer,Amount"};
        const TDateTime first = EncodeDate(2024, 1, 1);
        for (int day = 0; day < 731; ++day) {
            const TDateTime date = first + day;
            lines << QStringLiteral("%1/%2/%3,Customer %4,%5")
                         .arg(MonthOf(date))
                         .arg(DayOf(date))
                         .arg(YearOf(date))
                         .arg(day % 30, 2, 10, QLatin1Char('0'))
                         .arg(1000 + (day * 37) % 500);
        }
        Form1->OpenData(WriteProject(QStringLiteral("TwoYears.qlm"), WriteFile(QStringLiteral("TwoYears.csv"), lines),
                                     QStringLiteral("Date"), QStringLiteral("Amount"), {"Date", "Customer"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        ASSERT_EQ(UsedColumn("Customer")->Clusters.size(), 30u);
    }

    // Every text the chart's scene draws as text (axis labels, the title, the labels under
    // the plot) that the user sees.
    static std::vector<TDrawnText> DrawnTexts()
    {
        std::vector<TDrawnText> texts;
        for (QGraphicsItem* item : Form1->Chart()->scene()->items()) {
            if (!item->isVisible())
                continue;
            QString text;
            QRectF letters = item->boundingRect();
            if (const auto* rich = qgraphicsitem_cast<QGraphicsTextItem*>(item)) {
                text = rich->toPlainText();
                // Qt's texts keep a margin around their letters.
                const qreal margin = rich->document()->documentMargin();
                letters.adjust(margin, margin, -margin, -margin);
            } else if (const auto* simple = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
                text = simple->text();
            }
            if (!text.isEmpty())
                texts.push_back({text, Form1->Chart()->mapFromScene(item->mapToScene(letters)), item->rotation() != 0});
        }
        return texts;
    }

    TPivotChart& Chart() const { return Form1->PivotChart(); }
};

TEST_F(ChartLabelsTest, LabelsAreDrawnWholeInEveryStyleAndWidth)
{
    OpenTwoYears();
    Form1->FIsFirstActivate = false;
    ShowForm();
    const auto clickStyle = [](QToolButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); };
    const auto stepBy = [](QAction* AStep) { return [AStep] { AStep->trigger(); }; };
    const struct {
        const char* Case;
        std::function<void()> Show;
        bool Lines;
    } styles[] = {
        {"a line by month",
         [&] {
             stepBy(Ui().acMonth)();
             ClickCluster("Customer", "Customer 07");
             clickStyle(Ui().spLine);
         },
         true},
        {"a line by day", stepBy(Ui().acDay), true},
        {"a line by week", stepBy(Ui().acWeek), true},
        {"compare lines by day",
         [&] {
             stepBy(Ui().acDay)();
             clickStyle(Ui().spCompareLines);
         },
         true},
        {"compare lines by month",
         [&] {
             stepBy(Ui().acMonth)();
             Ui().acCompareCurYearSameLastYear->trigger();
             ClickCluster("Customer", "Customer 07");
             clickStyle(Ui().spCompareLines);
         },
         true},
        {"a histogram of thirty customers", [&] { clickStyle(Ui().spHistogram); }, false},
        {"a pie of thirty customers", [&] { clickStyle(Ui().spPie); }, false},
    };
    const QSize windows[] = {{1400, 900}, {800, 600}, Form1->minimumSize()};
    for (const QSize& window : windows) {
        Form1->resize(window);
        for (const auto& style : styles) {
            SCOPED_TRACE(QStringLiteral("%1 in %2 x %3").arg(style.Case).arg(window.width()).arg(window.height()).toStdString());
            style.Show();
            ProcessEventRounds();
            ASSERT_GE(Form1->Chart()->width(), 200);
            const std::vector<TDrawnText> texts = DrawnTexts();
            const QRectF view = Form1->Chart()->rect();
            // Only in the smallest window is the chart too low for the histogram's turned names.
            const bool namesMayBeShort = window == Form1->minimumSize();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (!(texts[i].Turned && namesMayBeShort)) {
                    EXPECT_FALSE(texts[i].Text.contains(QChar(0x2026)) || texts[i].Text.contains(QLatin1String("...")))
                        << texts[i].Text.toStdString();
                }
                EXPECT_TRUE(view.contains(texts[i].Outline.boundingRect())) << texts[i].Text.toStdString();
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(texts[i].Outline.intersects(texts[j].Outline))
                        << texts[i].Text.toStdString() << " on " << texts[j].Text.toStdString();
            }
            if (style.Lines) {
                // Fewer labels where needed, but never none. (At 800 pixels the info panel may
                // leave the chart little more than its least width.)
                EXPECT_GE(Chart().LineLabels().ShownLabels().size(), Form1->Chart()->width() >= 400 ? 2 : 1);
            }
            EXPECT_GE(Chart().LeftAxis()->isVisible() ? Chart().LeftAxis()->tickCount() : 2, 2);
        }
    }
}

TEST_F(ChartLabelsTest, LabelsAreDrawnWholeAtAScreenScaleOfOneAndAHalf)
{
    if (qgetenv("QT_SCALE_FACTOR") == "1.5")
        GTEST_SKIP() << "this is the run at 1.5 itself";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ChartLabelsTest.LabelsAreDrawnWholeInEveryStyleAndWidth")});
    ASSERT_TRUE(run.waitForFinished(100000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(ChartLabelsTest, APieLegendThatCannotListEverySliceSaysHowManyItLeavesOut)
{
    OpenTwoYears();
    Form1->FIsFirstActivate = false;
    Form1->resize(800, 600);
    ShowForm();
    ClickColumnHeader("Customer");
    QTest::mouseClick(Ui().spPie, Qt::LeftButton);
    ProcessEventRounds();
    const TChartLegend& legend = Chart().Legend();
    ASSERT_EQ(legend.Entries().size(), 30u);
    ASSERT_GT(legend.ShownCount(), 2);
    ASSERT_LT(legend.ShownCount(), 30);
    EXPECT_EQ(legend.MoreLine(), QStringLiteral("%1 more not shown").arg(30 - legend.ShownCount()));
    // The line fits the legend's height with the slices listed.
    EXPECT_LE(legend.boundingRect().height(), Form1->Chart()->height());

    // A window tall enough lists every slice and no such line.
    Form1->resize(1400, 1400);
    ProcessEventRounds();
    EXPECT_EQ(legend.ShownCount(), 30);
    EXPECT_EQ(legend.MoreLine(), QString());
}

TEST_F(ChartLabelsTest, TheInfoPanelGivesWayToTheChartAndTakesItsWidthBack)
{
    OpenSales();
    Form1->FIsFirstActivate = false;
    Form1->resize(1200, 800);
    ShowForm();
    ProcessEventRounds();
    // The design width, or wider for the names of the statistics it shows.
    const int infoWidth = Ui().pnProperties->width();
    ASSERT_GE(infoWidth, 281);
    Form1->resize(Form1->minimumSize());
    ProcessEventRounds();
    EXPECT_GE(Form1->Chart()->width(), 240);
    EXPECT_LT(Ui().pnProperties->width(), infoWidth);
    EXPECT_GT(Ui().pnProperties->width(), 0);
    Form1->resize(1200, 800);
    ProcessEventRounds();
    EXPECT_EQ(Ui().pnProperties->width(), infoWidth);
}

}  // namespace
