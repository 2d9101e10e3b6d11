// The coupling rules of the six spin boxes of the sheet range dialog: each rule's write is a
// change of the other box, which applies that box's rule in turn.

#include "ExcelFixture.h"

TEST_F(ExcelFixture, SpinBoxesKeepTheRangeInOrder)
{
    Open(WriteBook());
    const struct {
        const char* name;
        QList<int> start;
        const char* box;
        int value;
        QList<int> end;
    } cases[] = {
        {"header bottom raised to data top moves data top below it", {1, 1, 2, 5, 1, 3}, "sbHeaderBottom", 2,
         {1, 2, 3, 5, 1, 3}},
        {"... and data bottom along", {1, 1, 2, 2, 1, 3}, "sbHeaderBottom", 2, {1, 2, 3, 3, 1, 3}},
        {"header bottom below header top pulls header top", {3, 4, 5, 9, 1, 3}, "sbHeaderBottom", 2,
         {2, 2, 5, 9, 1, 3}},
        {"header top below header bottom pushes the rows after it", {1, 2, 3, 5, 1, 3}, "sbHeaderTop", 3,
         {3, 3, 4, 5, 1, 3}},
        {"data bottom below data top goes back to it", {1, 1, 3, 5, 1, 3}, "sbDataBottom", 2, {1, 1, 3, 3, 1, 3}},
        {"data top into the header rows pulls header bottom", {1, 3, 4, 9, 1, 3}, "sbDataTop", 2,
         {1, 1, 2, 9, 1, 3}},
        {"data top past data bottom pushes it", {1, 1, 2, 5, 1, 3}, "sbDataTop", 7, {1, 1, 7, 7, 1, 3}},
        // Header bottom cannot go below 1: header and data overlap on row 1.
        {"data top at 1 over a header in row 1", {1, 1, 2, 9, 1, 3}, "sbDataTop", 1, {1, 1, 1, 9, 1, 3}},
        // Header bottom falls to 1, which pushes data top back below it.
        {"data top at 1 under a lower header", {2, 3, 4, 9, 1, 3}, "sbDataTop", 1, {1, 1, 2, 9, 1, 3}},
        {"left above right", {1, 1, 2, 5, 2, 3}, "sbWidthLeft", 5, {1, 1, 2, 5, 5, 5}},
        {"right below left", {1, 1, 2, 5, 3, 4}, "sbWidthRight", 2, {1, 1, 2, 5, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fin->SetHeaderData(Range(c.start));
        QList<int> before, after;
        Execute([&](TfmExcel& ADialog) {
            before = Shown(ADialog);
            Box(ADialog, c.box).setValue(c.value);
            after = Shown(ADialog);
            Press(ADialog, "btOK");
        });
        EXPECT_EQ(before, c.start);
        EXPECT_EQ(after, c.end);
        EXPECT_EQ(Values(Fin->HeaderData()), c.end);
    }
}

// A value typed into a box counts once it is entered, not at each keystroke; Enter there
// does not close the dialog.
TEST_F(ExcelFixture, TypedValueAppliesItsRuleWhenEntered)
{
    Open(WriteBook());
    Fin->SetHeaderData(Range({1, 3, 4, 9, 1, 3}));
    QList<int> whileTyping, entered;
    bool stillOpen = false;
    Execute([&](TfmExcel& ADialog) {
        QSpinBox& dataTop = Box(ADialog, "sbDataTop");
        dataTop.setFocus();
        dataTop.selectAll();
        QTest::keyClicks(&dataTop, "12");
        whileTyping = Shown(ADialog);
        QTest::keyClick(&dataTop, Qt::Key_Return);
        entered = Shown(ADialog);
        stillOpen = ADialog.isVisible();
        Press(ADialog, "Button1");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(whileTyping, (QList<int>{1, 3, 4, 9, 1, 3}));
    EXPECT_EQ(entered, (QList<int>{1, 3, 12, 12, 1, 3}));
}
