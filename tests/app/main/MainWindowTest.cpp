/*
 * Checks the main window before and after a source is opened. It covers which actions are enabled,
 * the chart buttons, the start callout, the caption and the minimum size. The last test opens the
 * sample source with OpenSales, then sets the selection directly and recomputes the actions.
 */
#include "AppFixture.h"

#include <QChartView>

namespace {

using MainWindowTest = AppFixture;

TEST_F(MainWindowTest, StartsWithOnlyTheOpeningActionsAndExitEnabledAndTheStartCallout)
{
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table");
    QStringList enabled;
    for (QAction* action : Form1->acList())
        if (action->isEnabled())
            enabled << action->objectName();
    // The order is that of acList; any other action enabled at start fails the comparison.
    EXPECT_EQ(enabled, QStringList({"acOpen", "acDBConnect", "acExit", "acHelp", "acAbout", "acOptions"}));
    for (QToolButton* button : {Ui().spLine, Ui().spCompareLines, Ui().spPie, Ui().spHistogram}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->text().isEmpty());
    }
    EXPECT_TRUE(Ui().acChartLine->isChecked());
    EXPECT_TRUE(Ui().acCompareCurMonthSameLastMonth->isChecked());
    EXPECT_FALSE(Form1->Chart()->isVisibleTo(Form1));
    EXPECT_TRUE(Ui().CalloutPanel1->isVisibleTo(Form1));
    EXPECT_TRUE(Ui().lbHint->text().startsWith("Open Excel, csv or qlm file."));
    EXPECT_FALSE(Form1->IsFileOrDBOpened());
    EXPECT_TRUE(Form1->FFileName.isEmpty());
    EXPECT_EQ(Form1->SelectedType(), stNone);
    EXPECT_EQ(Form1->ChartStyle(), csNone);
}

TEST_F(MainWindowTest, WithoutASourceClosesWithoutAQuestion)
{
    Form1->show();
    EXPECT_TRUE(Form1->close());
}

TEST_F(MainWindowTest, KeepsAtLeast400By400)
{
    Form1->showNormal();
    const struct {
        QSize Asked;
        QSize Got;
    } cases[] = {{{300, 500}, {400, 500}}, {{500, 300}, {500, 400}}, {{800, 600}, {800, 600}}};
    for (const auto& c : cases) {
        Form1->resize(c.Asked);
        EXPECT_EQ(Form1->size(), c.Got) << c.Asked.width() << "x" << c.Asked.height();
    }
}

TEST_F(MainWindowTest, AnOpenedSourceEnablesTheActionsByItsColumnsAndSelection)
{
    OpenSales();
    // All belongs to the time column: as a time cluster it has no pie and no histogram.
    EXPECT_EQ(Form1->SelectedCluster(), Kernel().All());
    // (Add to filter is a hidden action, which Qt keeps disabled; a double click runs it.)
    const QSet<QAction*> timeClusterOff = {Ui().acChartPie, Ui().acChartCompareHistogram, Ui().acSave,
                                           Ui().acAddFilter};
    // Every action is checked on its own, so a failure names it: enabled unless it is one of the
    // four in the set.
    for (QAction* action : Form1->acList())
        EXPECT_EQ(action->isEnabled(), !timeClusterOff.contains(action)) << action->objectName().toStdString();
    EXPECT_FALSE(Ui().spPie->isEnabled());
    EXPECT_FALSE(Ui().spHistogram->isEnabled());
    EXPECT_TRUE(Form1->windowTitle().endsWith(" - Sales.qlm"));

    // A column selected: pie and histogram come back; nothing selected: no count rates.
    Form1->FSelectedObject = Kernel().Parameters().at(1);
    Form1->UpdateActionsEnabled();
    EXPECT_TRUE(Ui().acChartPie->isEnabled());
    EXPECT_TRUE(Ui().spHistogram->isEnabled());
    Form1->FSelectedObject = {};
    Form1->UpdateActionsEnabled();
    EXPECT_FALSE(Ui().acRateCount->isEnabled());
    EXPECT_FALSE(Ui().acRateShareCount->isEnabled());
    EXPECT_TRUE(Ui().acRateSum->isEnabled());
}

}  // namespace
