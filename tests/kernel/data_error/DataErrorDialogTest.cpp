#include "WidgetsUserLink.h"
#include "fDataError.h"

#include "Finance.h"
#include "ModalDialog.h"
#include "TestFormats.h"
#include "Utf16Text.h"
#include "pvConstants.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QPushButton* Button(const TfmDataError& ADialog, const char* AName)
{
    return ADialog.findChild<QPushButton*>(AName);
}

// Shows the dialog modally and presses AButton in it.
TDataErrorResult Press(TfmDataError& ADialog, const char* AButton)
{
    WhenModal([&](QWidget&) { QTest::mouseClick(Button(ADialog, AButton), Qt::LeftButton); });
    ADialog.exec();
    return ADialog.Result();
}

// Shows the dialog modally and closes it without a button.
TDataErrorResult CloseByFrame(TfmDataError& ADialog)
{
    WhenModal([&](QWidget&) { ADialog.close(); });
    ADialog.exec();
    return ADialog.Result();
}

// Loads a table of regions and amounts, two of them bad ("bad" in row 3, an empty cell in
// row 4), through the link, with Amount as the money column.
bool LoadWithBadAmounts(TFinance& AFin, TKernelUserLink& ALink, QWidget& AForm)
{
    AFin.SetUserLink(&ALink);
    AFin.SetFormat(TestFormats::UnitedStates());
    AFin.InitialData.Reset({"Region", "Amount"}, 2);
    const char16_t* rows[][2] = {{u"North", u"1"}, {u"South", u"bad"}, {u"East", u""}, {u"West", u"2"}};
    for (const auto& cells : rows) {
        const int row = AFin.InitialData.AppendRow();
        AFin.InitialData.SetCell(row, 0, cells[0]);
        AFin.InitialData.SetCell(row, 1, cells[1]);
    }
    AFin.OnShowSettings = [](TFinance* AKernel) {
        AKernel->SetParameterMoney(AKernel->ParametersInitial()[1].get());
        AKernel->ParameterMoney()->ParameterType = ptSum;
        AKernel->Parameters() = {AKernel->ParametersInitial()[0].get()};
        return true;
    };
    return AFin.LoadFromArray(&AForm, true);
}

}  // namespace

TEST(DataErrorDialog, HasItsCaptionButtonsAndPanelInPlace)
{
    TfmDataError dialog;
    EXPECT_EQ(dialog.objectName(), "fmDataError");
    EXPECT_EQ(dialog.windowTitle(), "Data processing error");
    EXPECT_EQ(dialog.size(), QSize(848, 133));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));

    const struct {
        const char* name;
        const char* text;
        QRect geometry;
    } buttons[] = {
        {"Button1", "Abort", {16, 104, 200, 22}},
        {"Button2", "Ignore", {224, 104, 200, 22}},
        {"Button3", "Ignore All", {432, 104, 200, 22}},
        {"Button4", "Cancel", {640, 104, 200, 22}},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const QPushButton* button = Button(dialog, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->geometry(), b.geometry);
    }
    // Tab moves through the buttons in their row order.
    QStringList order;
    QWidget* widget = Button(dialog, "Button1");
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Button(dialog, "Button1"));
    EXPECT_EQ(order, (QStringList{"Button1", "Button2", "Button3", "Button4"}));

    const QWidget* panel = dialog.findChild<QWidget*>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(16, 8, 825, 89));
    const struct {
        const char* name;
        const char* text;
        QPoint position;
    } labels[] = {
        {"lbMessage", "is not valid numerical value", {8, 8}},
        {"Label2", "Row number:", {8, 32}},
        {"lbRow", "Row", {176, 32}},
        {"Label3", "Column name:", {8, 56}},
        {"lbColumn", "Column", {176, 56}},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        const QLabel* label = panel->findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(label->pos(), l.position);
    }
    EXPECT_EQ(dialog.lbMessage()->size(), QSize(545, 17));
    EXPECT_EQ(panel->findChild<QLabel*>("Label2")->size(), QSize(169, 17));
}

// The answer is the button pressed; closing without a button (the frame, Escape) answers
// Cancel, whatever an earlier showing answered.
TEST(DataErrorDialog, AnswersWithTheButtonPressedAndCancelWithoutOne)
{
    TfmDataError dialog;
    EXPECT_EQ(dialog.Result(), erCancel);
    EXPECT_EQ(CloseByFrame(dialog), erCancel);
    EXPECT_EQ(Press(dialog, "Button3"), erIgnoreAll);
    EXPECT_EQ(CloseByFrame(dialog), erCancel);
    EXPECT_EQ(Press(dialog, "Button2"), erIgnore);
    EXPECT_EQ(Press(dialog, "Button1"), erCancel);
    EXPECT_EQ(Press(dialog, "Button2"), erIgnore);
    WhenModal([&](QWidget&) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    dialog.exec();
    EXPECT_EQ(dialog.Result(), erCancel);
    EXPECT_EQ(Press(dialog, "Button4"), erCancel);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DataErrorDialog, TranslatesItselfUnlessTheLanguageIsEnglish)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("Deutsch.txt");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf16Text::LittleEndianBom
               + Utf16Text::LittleEndian(u"[Translate Below]\r\n"
                                         u"Data processing error=Datenfehler\r\n"
                                         u"Ignore All=Alle ignorieren\r\n"
                                         u"Row number:=Zeile:\r\n"));
    file.close();
    const QString language = CurrentLanguage;
    TranslationFileName = fileName;

    CurrentLanguage = "Deutsch";
    TfmDataError translated;
    EXPECT_EQ(translated.windowTitle(), "Datenfehler");
    EXPECT_EQ(Button(translated, "Button3")->text(), "Alle ignorieren");
    EXPECT_EQ(translated.findChild<QLabel*>("Label2")->text(), "Zeile:");
    EXPECT_EQ(Button(translated, "Button2")->text(), "Ignore");

    CurrentLanguage = "English";
    TfmDataError english;
    EXPECT_EQ(english.windowTitle(), "Data processing error");

    CurrentLanguage = language;
    TranslationFileName.clear();
}

TEST(WidgetsUserLink, FillsTheDialogAndAnswersItsResult)
{
    QWidget mainWindow;
    TfmDataError dialog(&mainWindow);
    TWidgetsUserLink link(dialog);
    QStringList shown;
    WhenModal([&](QWidget&) {
        shown << dialog.lbMessage()->text() << dialog.lbRow()->text() << dialog.lbColumn()->text();
        QTest::mouseClick(Button(dialog, "Button3"), Qt::LeftButton);
    });
    EXPECT_EQ(link.AskDataError("\"x\" is not a valid numeric value.", "7", "Amount"), erIgnoreAll);
    EXPECT_EQ(shown, (QStringList{"\"x\" is not a valid numeric value.", "7", "Amount"}));
}

TEST(WidgetsUserLink, ShowsTheWaitCursorOverAForm)
{
    TfmDataError dialog;
    TWidgetsUserLink link(dialog);
    QWidget form;
    {
        TBusyCursor busy(link, &form);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TBusyCursor busy(link, nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(WidgetsUserLink, TellsThatTheFileCannotBeOpened)
{
    TfmDataError dialog;
    TWidgetsUserLink link(dialog);
    QString text;
    QString reason;
    QMessageBox::StandardButtons buttons;
    WhenModal([&](QWidget&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        reason = box->informativeText();
        buttons = box->standardButtons();
        box->button(QMessageBox::Cancel)->click();
    });
    link.ShowFileCannotBeOpened(QStringLiteral("The file holds no table: it is empty."));
    EXPECT_EQ(text, "The file cannot be opened");
    EXPECT_EQ(reason, "The file holds no table: it is empty.");
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

// The whole road of a bad cell: the kernel asks through the real dialog, the user presses
// Ignore All, and the load goes on without asking again.
TEST(WidgetsUserLink, CarriesTheUsersAnswerIntoALoad)
{
    QWidget mainWindow;
    TfmDataError dialog(&mainWindow);
    TWidgetsUserLink link(dialog);
    TFinance fin;
    int asked = 0;
    QString row;
    std::function<void()> answer = [&] {
        ++asked;
        row = dialog.lbRow()->text();
        QTest::mouseClick(Button(dialog, "Button3"), Qt::LeftButton);
    };
    WhenModal([&](QWidget&) { answer(); });
    ASSERT_TRUE(LoadWithBadAmounts(fin, link, mainWindow));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(row, "3");
    EXPECT_EQ(fin.All()->Count, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// "Ignore All" in one load, then the dialog closed by its frame at the first bad row of the
// next load: that load stops instead of dropping its bad rows unasked, and leaves no model.
TEST(WidgetsUserLink, AClosedDialogStopsTheNextLoad)
{
    QWidget mainWindow;
    TfmDataError dialog(&mainWindow);
    TWidgetsUserLink link(dialog);
    TFinance first;
    WhenModal([&](QWidget&) { QTest::mouseClick(Button(dialog, "Button3"), Qt::LeftButton); });
    ASSERT_TRUE(LoadWithBadAmounts(first, link, mainWindow));
    EXPECT_EQ(first.All()->Count, 2);

    TFinance second;
    int asked = 0;
    WhenModal([&](QWidget&) {
        ++asked;
        dialog.close();
    });
    EXPECT_FALSE(LoadWithBadAmounts(second, link, mainWindow));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(second.Timons().empty());
    EXPECT_EQ(second.All()->Count, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
