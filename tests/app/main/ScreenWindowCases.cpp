// The main window on the screen it opens on: at a first start, with a place and size kept on
// a larger screen or at a smaller scale, and at its least size.

#include "ScreenFixture.h"

#include <QChartView>

namespace {

class ScreenWindowCases : public ScreenFixture {
protected:
    // The window shown as the program shows it at its start, with the sales register open.
    void ShowAsAtStart()
    {
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        OpenSales();
        QApplication::processEvents();
    }

    // The lower part of the window lies within it: the chart's bottom and its last style
    // button.
    static void ExpectLowerPartShown()
    {
        for (const QWidget* widget : {static_cast<const QWidget*>(Form1->Chart()),
                                      static_cast<const QWidget*>(Form1->FUi->spHistogram)}) {
            EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
            EXPECT_TRUE(OnScreen(Form1).contains(OnScreen(widget)))
                << widget->objectName().toStdString() << " " << Text(OnScreen(widget)) << " in " << Text(OnScreen(Form1));
        }
    }
};

TEST_F(ScreenWindowCases, TheWindowOpensWithinItsScreen)
{
    const QRect room = Room();
    // Nothing kept (a first start); 1900 by 1000 pixels kept, which only a full HD screen at
    // scale 1 holds; half the screen kept past its lower right corner.
    const struct {
        const char* What;
        QRect Kept;
    } cases[] = {{"a first start", QRect()},
                 {"1900x1000 kept", QRect(10, 10, 1900, 1000)},
                 {"half the screen kept past its corner",
                  QRect(room.right() - room.width() / 4, room.bottom() - room.height() / 4, room.width() / 2,
                        room.height() / 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        RestartForms(QString(), [&](QSettings& AStore) {
            if (c.Kept.isNull())
                return;
            AStore.setValue("Common/State", 0);
            AStore.setValue("Common/Width", c.Kept.width());
            AStore.setValue("Common/Height", c.Kept.height());
            AStore.setValue("Common/Left", c.Kept.left());
            AStore.setValue("Common/Top", c.Kept.top());
        });
        ShowAsAtStart();
        ExpectOnScreen(Form1);
        ExpectLowerPartShown();
        // A kept size that the screen holds comes back as it was (no smaller than the least
        // size); any other window opens maximized.
        if (!c.Kept.isNull() && c.Kept.width() < room.width() && c.Kept.height() < room.height()) {
            EXPECT_FALSE(Form1->isMaximized());
            EXPECT_EQ(Form1->size(), c.Kept.size().expandedTo(Form1->minimumSize()));
        } else {
            EXPECT_TRUE(Form1->isMaximized());
        }
    }
}

// The window is no smaller than 400 by 400, except where the screen is lower: then it is as
// high as the screen, and shows its lower part still.
TEST_F(ScreenWindowCases, TheLeastSizeFitsTheScreen)
{
    ShowForm();
    OpenSales();
    Form1->move(Room().topLeft());
    Form1->resize(300, 300);
    QApplication::processEvents();
    ExpectOnScreen(Form1);
    EXPECT_EQ(Form1->width(), 400);
    EXPECT_TRUE(Form1->height() == 400 || Form1->frameGeometry().height() == Room().height())
        << Text(Form1->frameGeometry()) << " on " << Text(Room());
    ExpectLowerPartShown();
}

}  // namespace
