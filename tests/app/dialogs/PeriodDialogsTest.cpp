/*
 * Checks the single-period and period-comparison dialogs that the application fixture owns as
 * children of its main form. The tests cover their captions and layout, the results of OK, Cancel
 * and Escape, the refusal of a period that ends before it begins, and translation through a
 * language file. Answers are queued with AnswerNextModal before exec, so they run inside the
 * dialog's own loop. A refusal queues a second answer from within the first, for the message box
 * that OK raises.
 */
#include "AppFixture.h"

#include "fComparePeriods.h"
#include "fPeriods.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

using PeriodDialogsTest = AppFixture;

// Collects the texts of the named labels or buttons in order. A name matching neither is skipped,
// which leaves the list shorter and makes the comparison fail.
QStringList Texts(const QWidget* ADialog, const QStringList& ANames)
{
    QStringList texts;
    for (const QString& name : ANames) {
        if (const auto* label = ADialog->findChild<QLabel*>(name))
            texts << label->text();
        else if (const auto* button = ADialog->findChild<QPushButton*>(name))
            texts << button->text();
    }
    return texts;
}

TEST_F(PeriodDialogsTest, FormsShowTheirTexts)
{
    // The trailing blank in the caption is part of the expected text; the translation test below
    // depends on it.
    EXPECT_EQ(fmComparePeriods->windowTitle(), "Select periods to compare ");
    EXPECT_EQ(fmComparePeriods->size(), QSize(434, 147));
    EXPECT_EQ(Texts(fmComparePeriods, {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "btOK", "Button1"}),
              QStringList({"Base period", "Current period", "From", "To", "From", "To", "OK", "Cancel"}));
    // The base period's column stands left of the current period's.
    EXPECT_LT(fmComparePeriods->deBasePeriodFrom()->x(), fmComparePeriods->deCurPeriodFrom()->x());
    EXPECT_EQ(fmPeriods->windowTitle(), "Select time period");
    EXPECT_EQ(fmPeriods->size(), QSize(387, 116));
    EXPECT_EQ(Texts(fmPeriods, {"Label1", "Label2", "btOK", "Button1"}), QStringList({"From", "To", "OK", "Cancel"}));
    // Both dialogs are parented to the main form Form1.
    EXPECT_EQ(fmComparePeriods->parentWidget(), Form1);
    EXPECT_EQ(fmPeriods->parentWidget(), Form1);
}

TEST_F(PeriodDialogsTest, OkAcceptsPeriodsThatRunForwardAndEveryShowingStartsWithoutAnAnswer)
{
    // Equal From and To dates count as running forward, so a one-day period is accepted.
    fmPeriods->deFrom()->setDate(QDate(2024, 3, 1));
    fmPeriods->deTo()->setDate(QDate(2024, 3, 1));
    QWidget* focused = nullptr;
    AnswerNextModal([&](QWidget* ADialog) {
        // Read as the dialog comes up: OK must hold the focus from the start.
        focused = ADialog->focusWidget();
        ClickDialogButton(ADialog, "btOK");
    });
    fmPeriods->exec();
    EXPECT_TRUE(fmPeriods->Result());
    EXPECT_FALSE(fmPeriods->isVisible());
    EXPECT_EQ(focused, fmPeriods->findChild<QPushButton*>("btOK"));

    bool answerAtShowing = true;
    AnswerNextModal([&](QWidget* ADialog) {
        // The first showing left Result true, so a false read at this showing proves that exec
        // reset it.
        answerAtShowing = static_cast<TfmPeriods*>(ADialog)->Result();
        ClickDialogButton(ADialog, "Button1");
    });
    fmPeriods->exec();
    EXPECT_FALSE(answerAtShowing);
    EXPECT_FALSE(fmPeriods->Result());
    // The dates stay for the next showing.
    EXPECT_EQ(fmPeriods->deFrom()->date(), QDate(2024, 3, 1));
}

TEST_F(PeriodDialogsTest, APeriodEndingBeforeItBeginsIsRefusedAndTheDialogStaysOpen)
{
    // In each case one period runs backwards by a single day (1 Feb to 31 Jan, or 2 Mar to 1 Mar),
    // and the other period is valid.
    const struct {
        const char* Case;
        QDate BaseFrom, BaseTo, CurFrom, CurTo;
    } cases[] = {
        {"base period backwards", {2024, 2, 1}, {2024, 1, 31}, {2024, 3, 1}, {2024, 3, 31}},
        {"current period backwards", {2024, 2, 1}, {2024, 2, 29}, {2024, 3, 2}, {2024, 3, 1}},
    };
    for (const auto& c : cases) {
        TfmComparePeriods& dialog = *fmComparePeriods;
        dialog.deBasePeriodFrom()->setDate(c.BaseFrom);
        dialog.deBasePeriodTo()->setDate(c.BaseTo);
        dialog.deCurPeriodFrom()->setDate(c.CurFrom);
        dialog.deCurPeriodTo()->setDate(c.CurTo);
        QString message;
        bool openAfterRefusal = false;
        AnswerNextModal([&](QWidget* ADialog) {
            // Queued before OK is clicked, so the message box raised by OK is answered within its
            // own nested loop and the click returns.
            AnswerNextModal([&](QWidget* ABox) {
                if (auto* box = qobject_cast<QMessageBox*>(ABox)) {
                    message = box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            });
            ClickDialogButton(ADialog, "btOK");
            // Read right after the refused OK: bad periods must not close the dialog.
            openAfterRefusal = ADialog->isVisible();
            ClickDialogButton(ADialog, "Button1");
        });
        dialog.exec();
        EXPECT_EQ(message, "Impossible periods. Please change values or cancel dialog.") << c.Case;
        EXPECT_TRUE(openAfterRefusal) << c.Case;
        EXPECT_FALSE(dialog.Result()) << c.Case;
        // The refused dates stay as they were entered.
        EXPECT_EQ(dialog.deCurPeriodTo()->date(), c.CurTo) << c.Case;
    }
}

TEST_F(PeriodDialogsTest, EscapeClosesWithoutAnAnswer)
{
    AnswerNextModal([](QWidget* ADialog) { QTest::keyClick(ADialog, Qt::Key_Escape); });
    fmComparePeriods->exec();
    EXPECT_FALSE(fmComparePeriods->Result());
}

TEST_F(PeriodDialogsTest, TranslateThemselvesButACaptionEndingInABlank)
{
    // A language file named after the language, written into the fixture's folder, with its
    // entries in the translate section.
    const QString file = Folder.filePath(QStringLiteral("Русский.txt"));
    {
        IniFile language(file);
        const std::pair<const char*, const char*> texts[] = {
            {"Select periods to compare", "Выберите периоды для сравнения"},
            {"Base period", "Базовый период"},
            {"From", "С"},
            {"Select time period", "Выберите период времени"},
            {"Cancel", "Отмена"}};
        for (const auto& [english, russian] : texts)
            language.WriteString(SectionTranslateBelow, QString::fromUtf8(english), QString::fromUtf8(russian));
        language.UpdateFile();
    }
    const QString previousFile = TranslationFileName;
    // Language and file are switched only while the two dialogs are built, since translation
    // happens at construction. Both are restored before any assertion could end the test early.
    CurrentLanguage = QStringLiteral("Русский");
    TranslationFileName = file;
    const auto compare = std::make_unique<TfmComparePeriods>();
    const auto periods = std::make_unique<TfmPeriods>();
    CurrentLanguage = QStringLiteral("English");
    TranslationFileName = previousFile;
    // Language files trim their keys: a text with a blank at its end is never found.
    EXPECT_EQ(compare->windowTitle(), "Select periods to compare ");
    // Label3 is the base period's From, translated as С, and Button1 is Cancel.
    EXPECT_EQ(Texts(compare.get(), {"Label1", "Label3", "Button1"}), QStringList({"Базовый период", "С", "Отмена"}));
    EXPECT_EQ(periods->windowTitle(), "Выберите период времени");
}

}  // namespace
