#include "TranslateForm.h"
#include "Utf16Text.h"
#include "pvConstants.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Keys whose translation is itself a key show which texts are translated twice.
const char16_t LanguageFile[] =
    u"; a language file\r\n"
    u"[Translate Below]\r\n"
    u"Options=Optionen\r\n"
    u"Pivot Table=Pivot-Tabelle\r\n"
    u"Label text=Beschriftung\r\n"
    u"Beschriftung=Zweimal\r\n"
    u"Label hint=Hinweis\r\n"
    u"OK=Gut\r\n"
    u"Gut=Zweimal\r\n"
    u"Check me=Ankreuzen\r\n"
    u"Group=Gruppe\r\n"
    u"Gruppe=Gruppe zwei\r\n"
    u"File=Datei\r\n"
    u"Open=Öffnen\r\n"
    u"Öffnen=Zweimal\r\n"
    u"Save=Sichern\r\n"
    u"General=Allgemein\r\n"
    u"Allgemein=Allgemein zwei\r\n"
    u"Tab hint=Reiter\r\n"
    u"First item=Erster Eintrag\r\n"
    u"Pick a date=Datum wählen\r\n"
    u"Line one=Zeile eins\r\n"
    u"Line two=Zeile zwei\r\n"
    u"Red=Rot\r\n"
    u"Column A=Spalte A\r\n"
    u"Type here=Hier tippen\r\n"
    u"Empty=\r\n";

class TranslateFormTest : public testing::Test {
protected:
    TranslateFormTest()
    {
        FileName = Dir.filePath("Deutsch.txt");
        QFile file(FileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(LanguageFile));
        QGuiApplication::setApplicationDisplayName("Pivot Table");
        BuildForm();
    }
    ~TranslateFormTest() override { QGuiApplication::setApplicationDisplayName({}); }

    template <typename T>
    T* Add(T* AWidget)
    {
        Page->layout()->addWidget(AWidget);
        return AWidget;
    }

    // One widget of each kind, most of them on a tab page as a form would have them.
    void BuildForm()
    {
        Form.setWindowTitle("Options");
        QMenu* file = Form.menuBar()->addMenu("File");
        Open = file->addAction("Open");
        Open->setToolTip("Label hint");
        Save = new QAction("Save", &Form);
        Tabs = new QTabWidget(&Form);
        Form.setCentralWidget(Tabs);
        Page = new QWidget;
        Page->setLayout(new QVBoxLayout);
        Tabs->addTab(Page, "General");
        Tabs->setTabToolTip(0, "Tab hint");
        Label = Add(new QLabel("Label text"));
        Label->setToolTip("Label hint");
        Button = Add(new QPushButton("OK"));
        Check = Add(new QCheckBox("Check me"));
        Group = Add(new QGroupBox("Group"));
        Group->setToolTip("Label hint");
        List = Add(new QListWidget);
        List->addItems({"First item", "Unknown"});
        List->item(0)->setToolTip("Label hint");
        Date = Add(new QDateEdit(QDate(2024, 3, 15)));
        Date->setToolTip("Pick a date");
        Memo = Add(new QPlainTextEdit("Line one\nUnknown\nLine two"));
        Memo->setToolTip("Label hint");
        RichMemo = Add(new QTextEdit);
        RichMemo->setPlainText("Line two\nLine one");
        Combo = Add(new QComboBox);
        Combo->addItems({"Red", "Green"});
        Grid = Add(new QTableWidget(1, 2));
        Grid->setHorizontalHeaderLabels({"Column A", "Label text"});
        Grid->setItem(0, 0, new QTableWidgetItem("Label text"));
        Edit = Add(new QLineEdit("Label text"));
        Edit->setPlaceholderText("Type here");
        Edit->setToolTip("Label hint");
        Spin = Add(new QSpinBox);
        Spin->setToolTip("Label hint");
        Panel = Add(new QFrame);
        Panel->setToolTip("Label hint");
        Empty = Add(new QLabel);
        auto* otherForm = new QDialog(&Form);
        OtherLabel = new QLabel("Label text", otherForm);
    }

    QTemporaryDir Dir;
    QString FileName;
    QMainWindow Form;
    QAction* Open = nullptr;
    QAction* Save = nullptr;
    QTabWidget* Tabs = nullptr;
    QWidget* Page = nullptr;
    QLabel* Label = nullptr;
    QPushButton* Button = nullptr;
    QCheckBox* Check = nullptr;
    QGroupBox* Group = nullptr;
    QListWidget* List = nullptr;
    QDateEdit* Date = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QTextEdit* RichMemo = nullptr;
    QComboBox* Combo = nullptr;
    QTableWidget* Grid = nullptr;
    QLineEdit* Edit = nullptr;
    QSpinBox* Spin = nullptr;
    QFrame* Panel = nullptr;
    QLabel* Empty = nullptr;
    // On a dialog the form holds, which is another form.
    QLabel* OtherLabel = nullptr;
};

}  // namespace

TEST_F(TranslateFormTest, TranslatesEachKindOfTextAsItsKindAsks)
{
    TranslateForm(&Form, SectionTranslateBelow, FileName);

    EXPECT_EQ(Form.windowTitle(), "Optionen");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Pivot-Tabelle");
    // Labels, buttons, check boxes: text then tool tip, once.
    EXPECT_EQ(Label->text(), "Beschriftung");
    EXPECT_EQ(Label->toolTip(), "Hinweis");
    EXPECT_EQ(Button->text(), "Gut");
    EXPECT_EQ(Check->text(), "Ankreuzen");
    // Group box titles and tab texts: a second time.
    EXPECT_EQ(Group->title(), "Gruppe zwei");
    EXPECT_EQ(Group->toolTip(), "Hinweis");
    EXPECT_EQ(Tabs->tabText(0), "Allgemein zwei");
    EXPECT_EQ(Tabs->tabToolTip(0), "Reiter");
    // Menus, menu items and actions: text only, once.
    EXPECT_EQ(Form.menuBar()->actions()[0]->text(), "Datei");
    EXPECT_EQ(Open->text(), "Öffnen");
    EXPECT_EQ(Open->toolTip(), "Label hint");
    EXPECT_EQ(Save->text(), "Sichern");
    // List items: text then tool tip.
    EXPECT_EQ(List->item(0)->text(), "Erster Eintrag");
    EXPECT_EQ(List->item(0)->toolTip(), "Hinweis");
    EXPECT_EQ(List->item(1)->text(), "Unknown");
    EXPECT_EQ(Date->date(), QDate(2024, 3, 15));
    EXPECT_EQ(Date->toolTip(), "Datum wählen");
    // Memo lines in place; combo items; grid column headers (not the cells).
    EXPECT_EQ(Memo->toPlainText(), "Zeile eins\nUnknown\nZeile zwei");
    EXPECT_EQ(RichMemo->toPlainText(), "Zeile zwei\nZeile eins");
    EXPECT_EQ(Combo->itemText(0), "Rot");
    EXPECT_EQ(Combo->itemText(1), "Green");
    EXPECT_EQ(Grid->horizontalHeaderItem(0)->text(), "Spalte A");
    EXPECT_EQ(Grid->horizontalHeaderItem(1)->text(), "Beschriftung");
    EXPECT_EQ(Grid->item(0, 0)->text(), "Label text");
    // Line edits: the placeholder only.
    EXPECT_EQ(Edit->placeholderText(), "Hier tippen");
    EXPECT_EQ(Edit->text(), "Label text");
    EXPECT_EQ(Edit->toolTip(), "Label hint");
    // Kinds that are not translated, and an empty value, stay as they were.
    EXPECT_EQ(Memo->toolTip(), "Label hint");
    EXPECT_EQ(Spin->toolTip(), "Label hint");
    EXPECT_EQ(Panel->toolTip(), "Label hint");
    EXPECT_EQ(Empty->text(), "");
    EXPECT_EQ(OtherLabel->text(), "Label text");
}

TEST_F(TranslateFormTest, AMissingFileChangesNothing)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Folder.txt"));
    for (const char* name : {"Nowhere.txt", "Folder.txt"}) {
        SCOPED_TRACE(name);
        TranslateForm(&Form, SectionTranslateBelow, Dir.filePath(name));
        EXPECT_EQ(Form.windowTitle(), "Options");
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Pivot Table");
        EXPECT_EQ(Label->text(), "Label text");
        EXPECT_EQ(Tabs->tabText(0), "General");
        EXPECT_EQ(Open->text(), "Open");
    }
}

TEST_F(TranslateFormTest, AnotherSectionTranslatesNothing)
{
    TranslateForm(&Form, "Other", FileName);
    EXPECT_EQ(Form.windowTitle(), "Options");
    EXPECT_EQ(Label->text(), "Label text");
    EXPECT_EQ(Memo->toPlainText(), "Line one\nUnknown\nLine two");
}

TEST_F(TranslateFormTest, ListsTheTextsThatTranslationLooksUpEachOnce)
{
    const QStringList texts = FormTexts(&Form);
    // Not the application's title, a tool tip of a kind that is not translated, a line
    // edit's text, a grid cell, a shown date, the other form's label or an empty label.
    const QStringList expected{"Options", "File", "Open", "Save", "General", "Tab hint",
                               "Label text", "Label hint", "OK", "Check me", "Group",
                               "First item", "Unknown", "Pick a date", "Line one",
                               "Line two", "Red", "Green", "Column A", "Type here"};
    const QSet<QString> distinct(texts.begin(), texts.end());
    EXPECT_EQ(distinct.size(), texts.size());
    EXPECT_EQ(distinct, QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(texts.first(), "Options");
    // Listing changes nothing.
    EXPECT_EQ(Tabs->tabText(0), "General");
    EXPECT_EQ(Memo->toPlainText(), "Line one\nUnknown\nLine two");
}
