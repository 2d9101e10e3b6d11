/*
 * Checks the database connection dialog: its texts and default connection per program language,
 * how its fields and buttons follow a resize, which ways of closing it confirm, and that a later
 * showing keeps what was typed without confirming. Each modal test queues an answer with WhenModal
 * before exec, since exec blocks until the dialog closes. The queued action then runs inside the
 * dialog's nested event loop and has to close the dialog itself.
 */
#include "fDBConnection.h"

#include "ApplicationFolders.h"
#include "ConnectionString.h"
#include "ModalDialog.h"
#include "OpenDataSet.h"
#include "TestFormats.h"
#include "pvConstants.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPushButton* Button(const TfmDBConnection& ADialog, const char* AName)
{
    // findChild searches all descendants and gives null when no QPushButton has that object name.
    return ADialog.findChild<QPushButton*>(AName);
}

// Shows the dialog modally, lets AAnswer close it, and tells its Result.
bool Answer(TfmDBConnection& ADialog, std::function<void()> AAnswer)
{
    // Registered before exec, because exec returns only once the dialog has closed.
    WhenModal<TfmDBConnection>([&AAnswer](TfmDBConnection&) { AAnswer(); });
    ADialog.exec();
    EndWaitingModalAnswers();
    return ADialog.Result();
}

}  // namespace

TEST(DBConnectionDialog, OffersTheBundledExampleDatabaseOfTheLanguage)
{
    // The examples come in English and in Russian; the other languages take the English ones.
    const struct {
        const char* Language;
        const char* Examples;
        const char* DateField;
    } cases[] = {{"English", "en", "Date"}, {"Русский", "ru", "Дата"}, {"Deutsch", "en", "Date"}};
    // The language is program-wide state; the scope guard puts it back when the test leaves, even
    // after the ASSERT inside the loop ends it early.
    const QString language = CurrentLanguage;
    const auto languageBack = qScopeGuard([&] { CurrentLanguage = language; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        CurrentLanguage = QString::fromUtf8(c.Language);
        TfmDBConnection dialog;
        EXPECT_EQ(dialog.objectName(), "fmDBConnection");
        EXPECT_EQ(dialog.windowTitle(), "Connect to database");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "ADO Connection string");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label2")->text(), "SQL");
        EXPECT_EQ(Button(dialog, "btOK")->text(), "OK");
        EXPECT_EQ(Button(dialog, "Button1")->text(), "Cancel");

        // The default must point into the examples set chosen for the language, e.g. for Deutsch
        // the path ends in /Examples/en/DB/SalesDataBase.sqlite.
        const QString database = ProgramDataFolder() + "/Examples/" + c.Examples + "/DB/SalesDataBase.sqlite";
        EXPECT_EQ(dialog.edADOString()->text(), "Provider=SQLite;Data Source=" + database);
        EXPECT_EQ(dialog.mSQL()->toPlainText(), "SELECT * FROM  Sales");
        // Parsing maps Provider=SQLite to the Qt driver QSQLITE and Data Source to the database
        // name.
        const ConnectionSettings settings = ConnectionSettings::Parse(dialog.edADOString()->text());
        EXPECT_EQ(settings.Driver, "QSQLITE");
        EXPECT_EQ(settings.DatabaseName, database);

        // The query finds its table in that example database as the build writes it, with the
        // columns in the language.
        const auto dataSet = OpenDataSet(QStringLiteral("Provider=SQLite;Data Source=" TAVRISOL_EXAMPLES_DIR "/")
                                             + c.Examples + "/DB/SalesDataBase.sqlite",
                                         dialog.mSQL()->toPlainText(), TestFormats::UnitedStates());
        // The query runs against the build's examples folder rather than ProgramDataFolder, so the
        // default SQL is checked against the database as built. The first field name shows the
        // column language, e.g. Дата for ru.
        dataSet->First();
        // ASSERT stops before FieldName(0) is read from a result with too few columns.
        ASSERT_GT(dataSet->FieldCount(), 2);
        EXPECT_EQ(dataSet->FieldName(0), QString::fromUtf8(c.DateField));
        EXPECT_FALSE(dataSet->Eof());
    }
}

TEST(DBConnectionDialog, FieldsStretchWithTheDialogAndTheButtonsKeepToTheCorner)
{
    TfmDBConnection dialog;
    dialog.show();
    // The designed size; the resize to 1200x500 adds 314 to the width and 196 to the height.
    EXPECT_EQ(dialog.size(), QSize(886, 304));
    const QRect edit = dialog.edADOString()->geometry();
    const QRect memo = dialog.mSQL()->geometry();
    dialog.resize(1200, 500);
    // Lets the layout apply the new size before the geometries are read.
    QApplication::processEvents();

    EXPECT_EQ(dialog.edADOString()->height(), edit.height());
    // The connection edit takes all 314 extra pixels of width but keeps its height, while the SQL
    // memo grows by both amounts.
    EXPECT_EQ(dialog.edADOString()->width(), edit.width() + 314);
    EXPECT_EQ(dialog.mSQL()->size(), memo.size() + QSize(314, 196));
    const QWidget* ok = Button(dialog, "btOK");
    const QWidget* cancel = Button(dialog, "Button1");
    EXPECT_LT(ok->geometry().right(), cancel->geometry().left());
    // Cancel stays within 30 pixels of the right and bottom edges after the resize.
    EXPECT_GT(cancel->geometry().right(), 1200 - 30);
    EXPECT_GT(cancel->geometry().bottom(), 500 - 30);
}

TEST(DBConnectionDialog, OnlyOKConfirmsAndEachShowingStartsUnconfirmed)
{
    TfmDBConnection dialog;
    const struct {
        const char* way;
        std::function<void()> answer;
        bool result;
    } cases[] = {
        {"OK", [&] { QTest::mouseClick(Button(dialog, "btOK"), Qt::LeftButton); }, true},
        {"Cancel", [&] { QTest::mouseClick(Button(dialog, "Button1"), Qt::LeftButton); }, false},
        {"Esc", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }, false},
        {"frame", [&] { dialog.close(); }, false},
    };
    // Each way follows a confirmed showing, so a False shows that the showing reset it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // ASSERT ends the whole test here, since each later case depends on starting from a
        // confirmed showing.
        ASSERT_TRUE(Answer(dialog, cases[0].answer));
        EXPECT_EQ(Answer(dialog, c.answer), c.result);
        // Every way of answering, the frame's close included, leaves the dialog hidden.
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(DBConnectionDialog, KeepsWhatWasTypedWhenItIsNotConfirmed)
{
    TfmDBConnection dialog;
    // Typing goes through key events, so the widgets receive it as user input; Return in the memo
    // inserts a line break instead of confirming.
    const bool confirmed = Answer(dialog, [&] {
        dialog.edADOString()->clear();
        QTest::keyClicks(dialog.edADOString(), "Provider=PostgreSQL;Host=db;Database=sales");
        dialog.mSQL()->clear();
        QTest::keyClicks(dialog.mSQL(), "SELECT Region, Amount");
        QTest::keyClick(dialog.mSQL(), Qt::Key_Return);
        QTest::keyClicks(dialog.mSQL(), "FROM Orders");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(confirmed);

    QString shownEdit;
    QString shownMemo;
    // The second showing is closed by the frame; only the texts read while it was up are checked,
    // the memo's two lines joined by a newline.
    Answer(dialog, [&] {
        shownEdit = dialog.edADOString()->text();
        shownMemo = dialog.mSQL()->toPlainText();
        dialog.close();
    });
    EXPECT_EQ(shownEdit, "Provider=PostgreSQL;Host=db;Database=sales");
    EXPECT_EQ(shownMemo, "SELECT Region, Amount\nFROM Orders");
}
