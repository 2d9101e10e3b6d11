// The window used without a mouse: real key presses reach the menus, the views, the search
// box, every control in turn, and apply the selected cell as a filter.
#include "AppFixture.h"

#include <QContextMenuEvent>
#include <QMenuBar>
#include <QTabBar>

namespace {

class KeyboardTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        OpenSales();
        ShowForm();
        Activate();
        Ui().sgAnalysis->setFocus();
    }

    // The window active again, as it is once a menu closes on a real screen.
    static void Activate()
    {
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
    }

    // What receives a key: an open menu, else the control with the focus.
    static QWidget* KeyTarget()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
    }

    static void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) { QTest::keyClick(KeyTarget(), AKey, AModifiers); }

    // Alt pressed and released alone.
    static void PressAlt()
    {
        QWidget* target = KeyTarget();
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt);
    }

    // Closes whatever menu is open and leaves the menu bar.
    static void LeaveMenus()
    {
        while (QApplication::activePopupWidget())
            Press(Qt::Key_Escape);
        if (Form1->menuBar()->activeAction())
            Press(Qt::Key_Escape);
        Activate();
    }

    // The Menu key as the desktop delivers it: a context-menu event from the keyboard for the
    // control with the focus, at its cursor (a grid's current cell).
    static void PressMenuKey()
    {
        QWidget* focus = QApplication::focusWidget();
        const QPoint cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, cursor, focus->mapToGlobal(cursor));
        QApplication::sendEvent(focus, &event);
    }

    QModelIndex CurrentCell() const { return Ui().sgAnalysis->currentIndex(); }

    // Moves the grid's cursor by arrow keys to a cell, from the one it stands on; a key that
    // moves it nowhere (a blank cell in the way) fails.
    void MoveTo(int ARow, int AColumn) const
    {
        ASSERT_EQ(QApplication::focusWidget(), Ui().sgAnalysis);
        if (!CurrentCell().isValid())
            Press(Qt::Key_Home);
        const auto step = [this](Qt::Key AKey) {
            const QModelIndex before = CurrentCell();
            Press(AKey);
            return CurrentCell() != before;
        };
        while (CurrentCell().column() != AColumn)
            ASSERT_TRUE(step(CurrentCell().column() < AColumn ? Qt::Key_Right : Qt::Key_Left));
        while (CurrentCell().row() != ARow)
            ASSERT_TRUE(step(CurrentCell().row() < ARow ? Qt::Key_Down : Qt::Key_Up));
    }

    // The grid's row and column of a shown cluster.
    QPoint CellOf(const TCluster* ACluster) const
    {
        const auto& used = Kernel().Parameters();
        const auto& shown = ACluster->Parameter->Clusters;
        return {int(std::find(used.begin(), used.end(), ACluster->Parameter) - used.begin()),
                int(std::find(shown.begin(), shown.end(), ACluster) - shown.begin())};
    }
    void MoveTo(const TCluster* ACluster) const { MoveTo(CellOf(ACluster).y(), CellOf(ACluster).x()); }
};

TEST_F(KeyboardTest, AltAndALetterOrF10OpenAMenuAndLettersChooseItsItems)
{
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QMenu* Menu;
    } cases[] = {
        {Qt::Key_F, Qt::AltModifier, Ui().miFile},      {Qt::Key_T, Qt::AltModifier, Ui().miTime},
        {Qt::Key_C, Qt::AltModifier, Ui().miChart},     {Qt::Key_P, Qt::AltModifier, Ui().miFastPivot},
        {Qt::Key_E, Qt::AltModifier, Ui().miExport},    {Qt::Key_H, Qt::AltModifier, Ui().miHelp},
        {Qt::Key_F10, Qt::NoModifier, Ui().miFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Menu->title().toStdString());
        Press(c.Key, c.Modifiers);
        EXPECT_EQ(QApplication::activePopupWidget(), c.Menu);
        LeaveMenus();
    }

    // Chart, Rate, Count: the letters of an open menu choose its items.
    ASSERT_NE(Form1->FRateType, rtCount);
    Press(Qt::Key_C, Qt::AltModifier);
    Press(Qt::Key_R);
    ASSERT_EQ(QApplication::activePopupWidget(), Ui().miChartRate);
    Press(Qt::Key_C);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Form1->FRateType, rtCount);
    EXPECT_TRUE(Ui().acRateCount->isChecked());

    // Options stands on the menu bar itself: Alt+O runs it.
    Activate();
    QWidget* shown = nullptr;
    AnswerNextModal([&](QWidget* ADialog) {
        shown = ADialog;
        static_cast<QDialog*>(ADialog)->reject();
    });
    Press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return shown != nullptr; }));
    EXPECT_EQ(shown->objectName(), "fmTimeMoney");
}

TEST_F(KeyboardTest, AltAloneEntersTheMenuBarAndEscapeGivesTheFocusBack)
{
    PressAlt();
    EXPECT_EQ(Form1->menuBar()->activeAction(), Ui().miFile->menuAction());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Press(Qt::Key_Right);
    EXPECT_EQ(Form1->menuBar()->activeAction(), Ui().miTime->menuAction());
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), Ui().miTime);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Form1->menuBar()->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Ui().sgAnalysis);
}

TEST_F(KeyboardTest, CtrlPageDownAndUpTurnTheViewsRound)
{
    const struct {
        Qt::Key Key;
        QWidget* Tab;
        QWidget* Focus;
    } steps[] = {
        {Qt::Key_PageDown, Ui().tbData, Ui().sgData},
        {Qt::Key_PageDown, Ui().tbFastPivot, Ui().sgFastPivot},
        // The hidden Columns tab is passed over.
        {Qt::Key_PageDown, Ui().tbFullPivot, Ui().sgAnalysis},
        {Qt::Key_PageUp, Ui().tbFastPivot, Ui().sgFastPivot},
        {Qt::Key_PageUp, Ui().tbData, Ui().sgData},
    };
    for (const auto& step : steps) {
        Press(step.Key, Qt::ControlModifier);
        EXPECT_EQ(Ui().TabControl1->currentWidget(), step.Tab);
        EXPECT_EQ(QApplication::focusWidget(), step.Focus);
    }
    // The views were filled as a click on their tabs fills them.
    EXPECT_EQ(Ui().sgFastPivot->model()->rowCount(), int(Kernel().ParameterTime()->Clusters.size()));
    EXPECT_EQ(Ui().sgData->model()->rowCount(), 10);
}

TEST_F(KeyboardTest, CtrlFReachesTheSearchBoxWhoseEnterAppliesTheSearch)
{
    Press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), Ui().edSearch);
    QTest::keyClicks(Ui().edSearch, QStringLiteral("cid"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Kernel().Filters().size(), 2u);
    EXPECT_EQ(Kernel().Filters()[1], Kernel().SearchCluster());
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 2u);

    // Back in the grid, Ctrl+F selects the text, so that the next search replaces it.
    Ui().sgAnalysis->setFocus();
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Ui().edSearch);
    EXPECT_EQ(Ui().edSearch->selectedText(), "cid");
}

TEST_F(KeyboardTest, TabMovesFromCellToCellAndCtrlTabGoesRoundEveryControl)
{
    // Tab stays in the grid, and each cell it reaches is selected as a click selects it.
    ClickCluster(Kernel().Parameters()[1]->Clusters[0]);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Ui().sgAnalysis);
    EXPECT_EQ(Form1->SelectedCluster(), Kernel().Parameters()[2]->Clusters[0]);
    ASSERT_EQ(Form1->FFilterSpeedButtons.size(), 2u);

    // Ctrl+Tab leaves a grid, Tab goes on from any other control, all the way round.
    QWidgetList visited;
    for (int press = 0; press < 30; ++press) {
        QWidget* focus = QApplication::focusWidget();
        if (!visited.isEmpty() && focus == visited.front())
            break;
        visited << focus;
        Press(Qt::Key_Tab, qobject_cast<QAbstractItemView*>(focus) ? Qt::ControlModifier : Qt::NoModifier);
    }
    ASSERT_EQ(QApplication::focusWidget(), visited.front());
    const QWidgetList order{Form1->FFilterSpeedButtons[0], Form1->FFilterSpeedButtons[1], Ui().edSearch,
                            Ui().sgAnalysis, Ui().TabControl1->tabBar(), Ui().sgInfo};
    QWidgetList seen;
    for (QWidget* widget : visited)
        if (order.contains(widget))
            seen << widget;
    // The round starts in the grid.
    std::rotate(seen.begin(), std::find(seen.begin(), seen.end(), order.front()), seen.end());
    EXPECT_EQ(seen, order);

    // Ctrl+Shift+Tab goes back out of the grid; Space on the candidate's button applies it.
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Ui().edSearch);
    const TCluster* candidate = Form1->FFilterCandidate;
    ASSERT_NE(candidate, nullptr);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Form1->FFilterSpeedButtons.back());
    Press(Qt::Key_Space);
    ASSERT_EQ(Kernel().Filters().size(), 2u);
    EXPECT_EQ(Kernel().Filters()[1], candidate);
}

TEST_F(KeyboardTest, EnterAppliesTheSelectedCellAsItsCandidateButtonDoes)
{
    TCluster* south = ShownCluster("Region", "South");
    MoveTo(south);
    ASSERT_EQ(Form1->FFilterCandidate, south);
    Press(Qt::Key_Return);
    ASSERT_EQ(Kernel().Filters().size(), 2u);
    EXPECT_EQ(Kernel().Filters()[1], south);
    EXPECT_EQ(Kernel().InitialDataFiltered().size(), 3u);
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
    EXPECT_EQ(Form1->SelectedCluster(), south);
    EXPECT_EQ(FilterButtonTexts(), QStringList({"Clear filters", "South (Region)"}));
    // The keyboard stays where it works: the Full Pivot Table.
    EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbFullPivot);
    EXPECT_EQ(QApplication::focusWidget(), Ui().sgAnalysis);

    // Enter again on an applied filter changes nothing.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Kernel().Filters().size(), 2u);
}

// Hide column, which only the pop-up menus offer, by keyboard: the Menu key opens the cell's
// menu for the column of the grid's cursor, and its letter chooses the item.
TEST_F(KeyboardTest, TheMenuKeyHidesTheColumnOfTheGridsCursor)
{
    MoveTo(ShownCluster("Region", "East"));
    PressMenuKey();
    ASSERT_EQ(QApplication::activePopupWidget(), Form1->pmGrid);
    Press(Qt::Key_C);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(Kernel().Parameters().size(), 2u);
    EXPECT_EQ(Kernel().Parameters()[1]->Name, "Manager");
}

}  // namespace
