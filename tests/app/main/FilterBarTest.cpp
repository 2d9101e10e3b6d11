/*
 * Drives the main form's filter bar: clicking a grid cell makes it the filter candidate, clicking
 * filter buttons applies, cuts back or clears filters, and Return in the search box applies a
 * found cluster as a filter. Each test checks the button texts and boldness, the kernel's filter
 * list and filtered row count, the candidate and the buttons' layout. SetUp opens the sales source
 * before every test, so each one starts from the single "All" filter and ten filtered rows.
 * FilterNames and BoldButtons read the kernel's and the form's state back in bar order.
 */
#include "AppFixture.h"

#include "Cluster.h"
#include "FilterButton.h"
#include "Parameter.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <functional>

namespace {

class FilterBarTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The fixture's own setup must run first; the source is opened before the form is shown,
        // so each test begins with no filter applied.
        AppFixture::SetUp();
        OpenSales();
        ShowForm();
    }

    void Search(const QString& AText)
    {
        QLineEdit* box = Ui().edSearch;
        // Clearing first makes the typed text replace the box's text rather than extend it; with
        // an empty AText only Return is sent, which is how a test searches on an empty box.
        box->clear();
        QTest::keyClicks(box, AText);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QStringList FilterNames() const
    {
        QStringList names;
        // Kernel order, so the first name is always the permanent "All" filter.
        for (const TCluster* filter : Kernel().Filters())
            names << filter->Name;
        return names;
    }

    QList<bool> BoldButtons() const
    {
        QList<bool> bold;
        // One entry per button, candidate included; in the steps the candidate's button is the
        // only one that is not bold.
        for (const QToolButton* button : Form1->FFilterSpeedButtons)
            bold << button->font().bold();
        return bold;
    }
};

TEST_F(FilterBarTest, ButtonsFollowTheCandidateAndTheAppliedFilters)
{
    // Model resets count as refills of the grid; the spy is cleared before each step so Refilled
    // reflects only that step's action.
    QSignalSpy refills(Ui().sgAnalysis->model(), &QAbstractItemModel::modelReset);
    struct TStep {
        const char* What;
        std::function<void()> Act;
        QStringList Buttons;
        QList<bool> Bold;
        QStringList Filters;
        int FilteredRows;
        const char* Candidate;
        bool Refilled;
    };
    // The steps share one form and run in order, each starting where the previous ended. In step
    // four, applying Ann cuts the rows from 10 to 4 and turns the first button into "Clear
    // filters".
    const TStep steps[] = {
        {"a source opens without filters", [] {}, {"All"}, {true}, {"All"}, 10, nullptr, false},
        {"a cell becomes the candidate", [&] { ClickCluster("Region", "South"); },
         {"All", "South (Region)"}, {true, false}, {"All"}, 10, "South", false},
        {"another cell replaces it", [&] { ClickCluster("Manager", "Ann"); },
         {"All", "Ann (Manager)"}, {true, false}, {"All"}, 10, "Ann", false},
        {"the candidate's button applies it", [&] { ClickLastFilterButton(); },
         {"Clear filters", "Ann (Manager)"}, {true, true}, {"All", "Ann"}, 4, nullptr, true},
        {"a new candidate follows the filters", [&] { ClickCluster("Region", "South"); },
         {"Clear filters", "Ann (Manager)", "South (Region)"}, {true, true, false}, {"All", "Ann"}, 4, "South", false},
        {"the last filter's button only cancels the candidate", [&] { ClickFilterButton(1); },
         {"Clear filters", "Ann (Manager)"}, {true, true}, {"All", "Ann"}, 4, nullptr, false},
        {"a second filter", [&] { ClickCluster("Region", "South"); ClickLastFilterButton(); },
         {"Clear filters", "Ann (Manager)", "South (Region)"}, {true, true, true}, {"All", "Ann", "South"}, 1, nullptr, true},
        {"an earlier button removes the later filters", [&] { ClickFilterButton(1); },
         {"Clear filters", "Ann (Manager)"}, {true, true}, {"All", "Ann"}, 4, nullptr, true},
        {"the last filter's button without a candidate recalculates", [&] { ClickFilterButton(1); },
         {"Clear filters", "Ann (Manager)"}, {true, true}, {"All", "Ann"}, 4, nullptr, true},
        {"Clear filters removes them all", [&] { ClickFilterButton(0); }, {"All"}, {true}, {"All"}, 10, nullptr, true},
        {"All with only the candidate cancels it", [&] { ClickCluster("Region", "North"); ClickFilterButton(0); },
         {"All"}, {true}, {"All"}, 10, nullptr, false},
        {"a cell of an applied filter drops the candidate",
         [&] {
             // North is applied, Bob becomes the candidate, then a click on North, a cell of an
             // applied filter, drops the candidate; Refilled is true because of the apply earlier
             // in this step.
             ClickCluster("Region", "North");
             ClickLastFilterButton();
             ClickCluster("Manager", "Bob");
             ClickCluster("Region", "North");
         },
         {"Clear filters", "North (Region)"}, {true, true}, {"All", "North"}, 4, nullptr, true},
    };
    for (const TStep& step : steps) {
        refills.clear();
        step.Act();
        // The trace is opened after Act, so it labels only the checks below.
        SCOPED_TRACE(step.What);
        EXPECT_EQ(FilterButtonTexts(), step.Buttons);
        EXPECT_EQ(BoldButtons(), step.Bold);
        EXPECT_EQ(FilterNames(), step.Filters);
        EXPECT_EQ(int(Kernel().InitialDataFiltered().size()), step.FilteredRows);
        // A null Candidate converts to an empty QString, which matches the empty name compared
        // when no candidate exists.
        EXPECT_EQ(Form1->FFilterCandidate ? Form1->FFilterCandidate->Name : QString(), QString(step.Candidate));
        // FilterButtonCount leaves out the candidate's button: in step two there are two buttons
        // but one filter.
        EXPECT_EQ(Form1->FilterButtonCount(), step.Filters.size());
        EXPECT_EQ(!refills.isEmpty(), step.Refilled);
    }
}

TEST_F(FilterBarTest, AClickedFilterBecomesTheSelection)
{
    ClickCluster("Manager", "Ann");
    ClickLastFilterButton();
    ClickCluster("Region", "North");
    ClickLastFilterButton();
    // With filters All, Ann and North, button 1 is Ann's: it drops North and puts Ann's cluster
    // under the grid's selection.
    ClickFilterButton(1);
    TCluster* ann = Kernel().Filters().at(1);
    EXPECT_EQ(Form1->SelectedCluster(), ann);
    EXPECT_EQ(Form1->FSelectedCell, ann);
    EXPECT_EQ(Form1->FFilterClickedTag, -1);
    // The grid's cursor stands on the filter's cell.
    const auto& shown = UsedColumn("Manager")->Clusters;
    // Column 2 of the grid shows Manager; the row is Ann's position in that column's cluster list.
    EXPECT_EQ(Ui().sgAnalysis->currentIndex(),
              Ui().sgAnalysis->model()->index(int(std::find(shown.begin(), shown.end(), ann) - shown.begin()), 2));
    // No override cursor may be left behind once the click is handled.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FilterBarTest, ButtonsAre160WideAnd4Apart)
{
    ClickCluster("Manager", "Ann");
    ClickLastFilterButton();
    ClickCluster("Region", "North");
    const auto& buttons = Form1->FFilterSpeedButtons;
    // One applied filter plus the candidate: "Clear filters", Ann and North make three buttons.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->x(), Ui().lbFilters->x() + Ui().lbFilters->width());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->width(), 160);
        EXPECT_EQ(buttons[i]->y(), 2);
        if (i > 0) {
            // Each button starts 160 for its width plus 4 for the gap after the previous one's
            // left edge.
            EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->x() + 160 + 4);
        }
    }
}

// Four filters and a candidate in windows from the widest to the narrowest: the buttons take
// further rows instead of running under the search box or out of the window.
TEST_F(FilterBarTest, EveryButtonStaysWholeAndVisibleInEveryWindowWidth)
{
    // Five used columns let four filters plus a City candidate give six buttons: "Clear filters",
    // four filters and Kyiv.
    const QString data = WriteFile("Shops.csv", {"Date,Region,Manager,Product,Channel,City,Amount",
                                                 "1/5/2024,North,Ann,Tea,Web,Kyiv,10",
                                                 "1/6/2024,North,Ann,Tea,Web,Oslo,20",
                                                 "1/7/2024,South,Bob,Milk,Shop,Rome,30"});
    Form1->OpenData(WriteProject("Shops.qlm", data, "Date", "Amount", {"Region", "Manager", "Product", "Channel", "City"}),
                    QString());
    const std::pair<const char*, const char*> filters[] = {
        {"Region", "North"}, {"Manager", "Ann"}, {"Product", "Tea"}, {"Channel", "Web"}};
    for (const QSize size : {QSize(1400, 700), QSize(1024, 700), QSize(540, 500), QSize(400, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Form1->resize(size);
        QApplication::processEvents();
        // Button 0 clears whatever the previous window size left, so each size starts from no
        // filters.
        ClickFilterButton(0);
        for (const auto& [column, value] : filters) {
            ClickCluster(column, value);
            ClickLastFilterButton();
        }
        ClickCluster("City", "Kyiv");
        // Lets the bar lay out the new candidate's button before its geometry is read.
        QApplication::processEvents();
        const auto& buttons = Form1->FFilterSpeedButtons;
        ASSERT_EQ(buttons.size(), 6u);
        const QRect search = Ui().edSearch->geometry();
        const auto inWindow = [](const QWidget* AWidget) {
            return Form1->rect().contains(QRect(AWidget->mapTo(Form1, QPoint()), AWidget->size()));
        };
        EXPECT_TRUE(inWindow(Ui().edSearch));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const QRect button = buttons[i]->geometry();
            EXPECT_TRUE(buttons[i]->isVisible()) << i;
            EXPECT_EQ(button.width(), 160) << i;
            EXPECT_TRUE(Ui().tbFilter->rect().contains(button)) << i;
            EXPECT_TRUE(inWindow(buttons[i])) << i;
            EXPECT_FALSE(button.intersects(search)) << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(button.intersects(buttons[j]->geometry())) << i << " over " << j;
        }
        // The bar grows by whole rows and stands above the views.
        EXPECT_EQ(Ui().pnFilters->height() % 28, 0);
        EXPECT_LE(Ui().pnFilters->geometry().bottom(), Ui().Splitter1->geometry().top());
        // A click on the candidate's button applies it.
        ClickLastFilterButton();
        // All, the four filters and Kyiv.
        EXPECT_EQ(Kernel().Filters().size(), 6u);
        EXPECT_EQ(Kernel().Filters().back()->Name, "Kyiv");
    }
    // A wide window holds them all in one row again.
    Form1->resize(1400, 700);
    QApplication::processEvents();
    // Six buttons of 164 each fit one row at this width, so the bar shrinks back to a single row.
    EXPECT_EQ(Ui().pnFilters->height(), 28);
}

TEST_F(FilterBarTest, ALongButtonTextIsCutOnTheButtonOnlyAndWhollyInItsToolTip)
{
    Search("nort");
    ClickCluster("Manager", "Ann");
    // The candidate's button is always last in the list.
    const auto* candidate = qobject_cast<const TFilterButton*>(Form1->FFilterSpeedButtons.back());
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->LiteralText(), "Ann (Manager)");
    EXPECT_EQ(candidate->DisplayedText(), "Ann (Manager)");
    // After Search("nort") button 1 holds the search result, "nort (Region)".
    auto* search = qobject_cast<TFilterButton*>(Form1->FFilterSpeedButtons.at(1));
    const QString whole = search->LiteralText();
    // A text wider than the button shows its start and "…"; the button keeps it whole.
    search->SetLiteralText(whole + QString(40, u'x'));
    EXPECT_TRUE(search->DisplayedText().endsWith(QChar(0x2026)));
    EXPECT_TRUE(search->DisplayedText().startsWith(whole.left(3)));
    // The shortened text must fit the button's width.
    EXPECT_LE(search->fontMetrics().horizontalAdvance(search->DisplayedText()), search->width());
    EXPECT_TRUE(search->LiteralText().endsWith(QString(40, u'x')));
}

TEST_F(FilterBarTest, SearchAppliesItsResultAsAFilter)
{
    QLineEdit* box = Ui().edSearch;
    Search("nor");
    // The same search cluster object is held across the later searches, so its Parameter shows
    // where each one matched.
    TCluster* search = Kernel().SearchCluster();
    TParameter* region = UsedColumn("Region");
    // "nor" matches North, so matching ignores case and needs only part of a name; Region gets the
    // search result and its four rows.
    EXPECT_EQ(FilterNames(), QStringList({"All", "nor"}));
    EXPECT_EQ(search->Parameter, region);
    EXPECT_TRUE(region->IsSearchFiltered);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "nor (Region)"}));
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 4u);
    EXPECT_EQ(box->text(), "nor");
    EXPECT_EQ(box->cursor().shape(), Qt::IBeamCursor);

    // A search while one is in force clears every filter first, then searches every column.
    ClickCluster("Manager", "Ann");
    ClickLastFilterButton();
    ASSERT_EQ(Kernel().Filters().size(), 3u);
    // Three filters are in force; "bob" replaces them all with one found in Manager.
    Search("bob");
    EXPECT_EQ(FilterNames(), QStringList({"All", "bob"}));
    EXPECT_EQ(search->Parameter, UsedColumn("Manager"));
    EXPECT_FALSE(region->IsSearchFiltered);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "bob (Manager)"}));
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 4u);
    EXPECT_EQ(box->text(), "bob");

    // Enter on an empty box clears every filter and searches nothing.
    Search(QString());
    EXPECT_EQ(FilterNames(), QStringList({"All"}));
    EXPECT_EQ(search->Parameter, nullptr);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All"}));
    // All ten rows return and the search cluster is left without a column.
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 10u);

    // A text without a match changes nothing.
    Search("zzz");
    EXPECT_EQ(FilterNames(), QStringList({"All"}));
    EXPECT_EQ(search->Parameter, nullptr);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"All"}));
}

TEST_F(FilterBarTest, SearchLooksInTheSelectedColumnOrElseInEveryColumnTimeFirst)
{
    // "a" is found in the time column's "All" first.
    Search("a");
    // With no column selected the time column is searched first, and "a" already matches its
    // "All".
    EXPECT_EQ(Kernel().SearchCluster()->Parameter, UsedColumn("Date"));
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "a (Date)"}));
    // Button 0 is "Clear filters", which also empties the search box.
    Form1->spFilterClick(Form1->FFilterSpeedButtons.front());
    EXPECT_TRUE(Ui().edSearch->text().isEmpty());

    // Column 2 is Manager, so "A" is looked for there alone and matches Ann's four rows.
    Form1->SelectParameterColumn(2);
    Search("A");
    EXPECT_EQ(Kernel().SearchCluster()->Parameter, UsedColumn("Manager"));
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "A (Manager)"}));
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 4u);
}

TEST_F(FilterBarTest, ASearchResultWithoutRowsIsNotApplied)
{
    ClickCluster("Manager", "Ann");
    ClickLastFilterButton();
    // West was sold by Bob alone.
    Search("West");
    // A match with no rows under the Ann filter leaves the filters untouched.
    EXPECT_EQ(FilterNames(), QStringList({"All", "Ann"}));
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "Ann (Manager)"}));
    // The result leaves no trace: its column shows its own clusters again.
    EXPECT_EQ(Kernel().SearchCluster()->Parameter, nullptr);
    EXPECT_FALSE(UsedColumn("Region")->IsSearchFiltered);
    ClickFilterButton(0);
    // Once filters are cleared, Region lists its four clusters rather than a search result.
    EXPECT_EQ(UsedColumn("Region")->Clusters.size(), 4u);
}

TEST_F(FilterBarTest, TheSearchBoxKeepsToTheRightEdge)
{
    Form1->resize(1200, 600);
    QApplication::processEvents();
    // The box's right edge meets the filter bar's right edge.
    EXPECT_EQ(Ui().edSearch->x() + Ui().edSearch->width(), Ui().tbFilter->width());
}

}  // namespace
