/*
 * Tests how the main window saves, reopens and reloads projects, and what it does when there is
 * nothing to save or a project lacks its data. Each test queues its answers to the settings
 * dialog, file dialog and message boxes before the action that shows them. It then triggers the
 * window's actions or key presses and checks the window's state and the project written to disk.
 * That project is read back as sections and keys through IniFile, or as raw bytes when it must not
 * have changed at all.
 */
#include "AppFixture.h"
#include "FileMode.h"
#include "FileSizeLimit.h"
#include "SqliteFile.h"

#include <QStandardItemModel>

namespace {

class SaveProjectTest : public AppFixture {
protected:
    // The pivot grid with a column for each used column of the kernel, as its filling gives it.
    void GiveThePivotGridItsColumns() const
    {
        // A model with fewer columns than the kernel has parameters is replaced by a one-row model
        // of that width, owned by Form1. A wide enough model is kept, so each parameter's column
        // index exists in the view before widths are set or restored.
        const int columns = int(Kernel().Parameters().size());
        QAbstractItemModel* model = Ui().sgAnalysis->model();
        if (!model || model->columnCount() < columns)
            Ui().sgAnalysis->setModel(new QStandardItemModel(1, columns, Form1));
    }

    static QByteArray Content(const QString& AFile)
    {
        QFile file(AFile);
        // A file that cannot be opened reads as an empty array, so a missing file compares equal
        // to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Ctrl+S in the window; answers whether it showed the save dialog, which is then cancelled.
    static bool SaveShowsADialog()
    {
        // The modal is matched by class name, so a message box or no modal at all both yield
        // false.
        return ModalShownDuring([] { PressInWindow(Qt::Key_S, Qt::ControlModifier); }) == "QFileDialog";
    }
};

QStringList Names(const std::vector<TParameter*>& AParameters)
{
    // The names keep the parameters' order, so a comparison checks their order as well as their
    // set.
    QStringList names;
    for (const TParameter* parameter : AParameters)
        names << parameter->Name;
    return names;
}

TEST_F(SaveProjectTest, SaveOnADataFileShowsSaveAsBesideItAndKeepsTheCaption)
{
    AnswerSalesSettings();
    const QString sales = WriteSales();
    // A CSV opened directly leaves the window showing the data file, not a project.
    Form1->OpenData(sales, QString());
    ASSERT_TRUE(Ui().acSave->isEnabled());

    QString folder;
    QString offered;
    // The dialog's starting folder must be the CSV's own folder, and the offered name its base
    // name without extension. The answer gives no extension, and ".qlm" is added.
    AnswerFileDialog(Folder.filePath("Saved"), [&](QFileDialog* ADialog) {
        folder = ADialog->directory().absolutePath();
        offered = ADialog->findChild<QLineEdit*>("fileNameEdit")->text();
    });
    Ui().acSave->trigger();
    EXPECT_EQ(folder, QDir(Folder.path()).absolutePath());
    EXPECT_EQ(offered, "Sales");
    const QString saved = Folder.filePath("Saved.qlm");
    EXPECT_TRUE(QFile::exists(saved));
    // Save is disabled after success and the project heads the recent list. The window's file name
    // and caption still name the CSV.
    EXPECT_FALSE(Ui().acSave->isEnabled());
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, saved);
    EXPECT_EQ(Form1->FFileName, sales);
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - Sales.csv");

    // The window still shows the data file: the next Save asks again.
    Ui().acSave->setEnabled(true);
    bool asked = false;
    // Answering with an empty path saves nothing, so Save stays enabled.
    AnswerFileDialog(QString(), [&](QFileDialog*) { asked = true; });
    Ui().acSave->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Ui().acSave->isEnabled());
}

TEST_F(SaveProjectTest, ASavedProjectReopensWithTheSameColumnsRolesOrderSwitchesAndWidths)
{
    AnswerSettings("Date", "Amount", {"Date", "Manager", "Region"});
    Form1->OpenData(WriteSales(), QString());
    TRatesGrid& rates = Kernel().RatesGrid();
    // Two switches are flipped so the saved state differs from the defaults: array 0's first rate
    // is turned off and array 3's second rate is inverted.
    rates.List()[0]->Rates[0]->Valid = false;
    rates.List()[3]->Rates[1]->Valid = !rates.List()[3]->Rates[1]->Valid;
    std::vector<std::vector<bool>> switches;
    // (The switches are kept by value: the next open frees this kernel.)
    for (const TRatesArray* array : rates.List()) {
        switches.emplace_back();
        for (const auto& rate : array->Rates)
            switches.back().push_back(rate->Valid);
    }
    GiveThePivotGridItsColumns();
    Ui().sgAnalysis->setColumnWidth(0, 120);
    Ui().sgAnalysis->setColumnWidth(1, 250);
    Ui().sgAnalysis->setColumnWidth(2, 90);
    const QString saved = Folder.filePath("Saved.qlm");
    AnswerFileDialog(saved);
    Ui().acSaveAs->trigger();

    const IniFile file(saved);
    // The Header section must come first in the file.
    EXPECT_EQ(file.ReadSections().first(), "Header");
    EXPECT_EQ(file.ReadString("Header", KeyProductVersion, {}), "2.0");
    EXPECT_EQ(file.ReadString("Header", KeyLanguage, {}), "English");
    EXPECT_EQ(file.ReadSection(SectionColumns), QStringList({"Date", "Manager", "Region"}));
    // The last column is stored at the default width, whatever it showed.
    EXPECT_EQ(file.ReadString(SectionColumns, "Region", {}), "530");

    AnswerSettings(QString(), QString(), {"Name", "Value"});
    // Opening another file in between discards the kernel, so everything checked afterwards can
    // come only from the project.
    Form1->OpenData(WriteFile("Other.csv", {"Name,Value", "a,1", "b,2"}), QString());
    ASSERT_TRUE(Form1->FFileName.endsWith("Other.csv"));
    // The project holds the settings: nothing is asked.
    AnswerSettings(QString(), QString(), {}, false);
    Form1->OpenData(saved, QString());
    ASSERT_EQ(Form1->FFileName, saved);
    EXPECT_EQ(Kernel().ParameterTime()->Name, "Date");
    EXPECT_EQ(Kernel().ParameterMoney()->Name, "Amount");
    EXPECT_EQ(Names(Kernel().Parameters()), QStringList({"Date", "Manager", "Region"}));
    // Every switch is compared by array and rate index against the copy taken before saving.
    for (std::size_t a = 0; a < switches.size(); ++a)
        for (std::size_t r = 0; r < switches[a].size(); ++r)
            EXPECT_EQ(Kernel().RatesGrid().List()[a]->Rates[r]->Valid, switches[a][r]) << a << " " << r;
    GiveThePivotGridItsColumns();
    // The widths are read after a second open, made once the grid holds a column for each
    // parameter. The third column returns as 530, not the 90 it showed.
    Form1->OpenData(saved, QString());
    EXPECT_EQ(Ui().sgAnalysis->columnWidth(0), 120);
    EXPECT_EQ(Ui().sgAnalysis->columnWidth(1), 250);
    EXPECT_EQ(Ui().sgAnalysis->columnWidth(2), 530);
}

TEST_F(SaveProjectTest, SaveOnAProjectWritesItInPlaceWithNothingLeftOfItsEarlierContent)
{
    const QString project = WriteProject("Sales.qlm", WriteSales(), "Date", "Amount", {"Date", "Region"});
    {
        // The edits are written and the IniFile is released at the end of the block, before the
        // window opens the project.
        IniFile edited(project);
        edited.WriteString(SectionActions, "Old", "1");
        edited.WriteString("Unknown", "Key", "x");
        edited.UpdateFile();
    }
    Form1->OpenData(project, QString());
    Ui().acSave->setEnabled(true);
    // Save rewrites the whole file rather than merging: the stale key's section and the unknown
    // section must both be gone.
    Ui().acSave->trigger();
    EXPECT_FALSE(Ui().acSave->isEnabled());
    const IniFile file(project);
    EXPECT_FALSE(file.SectionExists(SectionActions));
    EXPECT_FALSE(file.SectionExists("Unknown"));
    EXPECT_EQ(file.ReadString("Header", KeyProductVersion, {}), "2.0");
    EXPECT_EQ(file.ReadSection(SectionColumns), QStringList({"Date", "Region"}));
}

TEST_F(SaveProjectTest, AFailedSaveLeavesTheProjectAsItWasAndSaveEnabled)
{
    OpenSales();
    const QString project = Form1->FFileName;
    // Other.csv is put on top of the recent list; a failed save must not push the project above
    // it.
    Form1->AddRecentDocument(Folder.filePath("Other.csv"), QString());
    const QByteArray before = Content(project);
    Ui().acSave->setEnabled(true);
    QString error;
    AnswerMessageBox(QMessageBox::Ok, &error);
    {
        // The disk fills up half way through the project.
        const TFileSizeLimit limit(512);
        // The limit is lifted at the end of the block, before the file is read back.
        Ui().acSave->trigger();
    }
    EXPECT_TRUE(error.contains("Sales.qlm")) << error.toStdString();
    // Identical bytes show that no part of the interrupted write reached the project.
    EXPECT_EQ(Content(project), before);
    EXPECT_TRUE(Ui().acSave->isEnabled());
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, Folder.filePath("Other.csv"));
}

// A project that keeps a connection string keeps its password too: only its owner may read
// it. A project over a data file is written as any other file.
TEST_F(SaveProjectTest, AProjectWithAConnectionStringIsItsOwnersAlone)
{
    const QString database = Folder.filePath("Sales.sqlite");
    WriteSqliteFile(database, {"CREATE TABLE Sales (Day DATE, Region TEXT, Amount REAL)",
                               "INSERT INTO Sales VALUES ('2024-01-05', 'North', 100.5)",
                               "INSERT INTO Sales VALUES ('2024-02-02', 'South', 200)"});
    const struct {
        const char* Name;
        bool Database;
        // ModeUnderUmask(0666) is the mode an ordinary new file gets. Database projects get 0600,
        // tightening an existing 0644, while an existing 0200 is kept as it is.
        int ModeBefore;  // -1: a new project
        int ModeAfter;
    } cases[] = {
        {"data file", false, -1, ModeUnderUmask(0666)},
        {"database", true, -1, 0600},
        {"database over a project readable by all", true, 0644, 0600},
        {"database over a stricter project", true, 0200, 0200},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        if (test.Database) {
            AnswerSettings("Day", "Amount", {"Day", "Region", "Amount"});
            // The source is a connection string with a query, not a file.
            Form1->OpenData("Provider=SQLite;Data Source=" + database, "SELECT * FROM Sales");
        } else {
            AnswerSalesSettings();
            Form1->OpenData(WriteSales(), QString());
        }
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        const QString project = Folder.filePath(QString::fromLatin1(test.Name) + ".qlm");
        if (test.ModeBefore >= 0) {
            // A placeholder holding only "[Header]" stands in the way, so Save As must ask before
            // replacing it.
            WriteFile(QFileInfo(project).fileName(), {"[Header]"});
            ASSERT_TRUE(SetFileMode(project, test.ModeBefore));
            AnswerMessageBox(QMessageBox::Yes);  // replace it
        }
        AnswerFileDialog(project);
        Ui().acSaveAs->trigger();
        EXPECT_EQ(FileMode(project), test.ModeAfter);
        // Over 100 bytes shows that a full project replaced the one-line placeholder.
        EXPECT_GT(QFileInfo(project).size(), 100);
    }
}

TEST_F(SaveProjectTest, UpdateDataReadsTheFileAgainUnderTheSameName)
{
    AnswerSalesSettings();
    const QString sales = WriteSales();
    Form1->OpenData(sales, QString());
    Form1->AddRecentDocument(Folder.filePath("Other.csv"), QString());
    const QString caption = Form1->windowTitle();
    {
        QFile file(sales);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // One row is appended, so the reload must count 11 rows instead of 10.
        file.write("3/1/2024,East,Ann,40\r\n");
    }
    // The temporary project holds the settings: nothing is asked.
    AnswerSettings(QString(), QString(), {}, false);
    Ui().acReload->trigger();
    EXPECT_EQ(Kernel().All()->Count, 11);
    EXPECT_EQ(Form1->FFileName, sales);
    EXPECT_EQ(Form1->windowTitle(), caption);
    // A reload neither adds the CSV nor a project to the recent list: it keeps two entries in
    // their order.
    ASSERT_EQ(Form1->FRecentDocuments.size(), 2u);
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, Folder.filePath("Other.csv"));
    EXPECT_FALSE(Ui().acSave->isEnabled());
}

TEST_F(SaveProjectTest, NothingIsToBeSavedWhileNoSourceIsLoaded)
{
    // The form must be shown for key presses to reach it.
    ShowForm();
    const auto expectNothingToSave = [&](const char* AAfter) {
        SCOPED_TRACE(AAfter);
        EXPECT_FALSE(Form1->IsFileOrDBOpened());
        EXPECT_FALSE(Ui().acSave->isEnabled());
        EXPECT_FALSE(SaveShowsADialog());
    };
    const QString sales = WriteSales();

    // The final false cancels the settings dialog, so the open is abandoned.
    AnswerSettings("Date", "Amount", {"Date", "Region"}, false);
    AnswerFileDialog(sales);
    PressInWindow(Qt::Key_O, Qt::ControlModifier);
    expectNothingToSave("an open cancelled in the Options dialog");

    AnswerFileDialog(WriteFile("Broken.xlsx", {"this is no workbook"}));
    // The workbook cannot be read; the error box is acknowledged with Ok.
    AnswerMessageBox(QMessageBox::Ok);
    PressInWindow(Qt::Key_O, Qt::ControlModifier);
    expectNothingToSave("an open that failed");

    AnswerSalesSettings();
    AnswerFileDialog(sales);
    PressInWindow(Qt::Key_O, Qt::ControlModifier);
    // Only a completed open enables Save and makes Ctrl+S show the save dialog.
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    EXPECT_TRUE(Ui().acSave->isEnabled());
    EXPECT_TRUE(SaveShowsADialog());
}

TEST_F(SaveProjectTest, AProjectWithoutItsDataSaysSoAndKeepsTheSourceShown)
{
    OpenSales();
    // The source shown before the cases must still be shown after each failed open.
    const QString shownFile = Form1->FFileName;
    ShowForm();
    const QString gone = Folder.filePath("Gone.csv");
    const QString empty = Folder.filePath("Empty.csv");
    // Opening for writing creates a zero-byte file.
    QFile(empty).open(QIODevice::WriteOnly);
    // The project holds only a column width, with no key naming a data file.
    const auto projectWithoutFileName = [this] {
        const QString path = Folder.filePath("NoKey.qlm");
        IniFile project(path);
        project.WriteString(SectionColumns, "Region", "530");
        project.UpdateFile();
        return path;
    };
    const struct {
        const char* Case;
        QString Project;
        QString Told;
    } cases[] = {
        {"no data file named", WriteProject("Unnamed.qlm", QString(), "Date", "Amount", {"Date", "Region"}),
         "The file cannot be opened\nThe project names no data file."},
        {"no data file key", projectWithoutFileName(), "The file cannot be opened\nThe project names no data file."},
        {"data file missing", WriteProject("Missing.qlm", gone, "Date", "Amount", {"Date", "Region"}),
         "The file \"" + gone + "\" cannot be opened."},
        {"data file empty", WriteProject("Empty.qlm", empty, "Date", "Amount", {"Date", "Region"}),
         "The file cannot be opened\nThe file holds no table: it is empty, or none of its lines begins with a value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QString told;
        // The box's main and informative texts are joined with a newline and compared by prefix.
        // The box may show after the key press returns, hence the wait.
        AnswerNext<QMessageBox>([&told](QMessageBox* ABox) {
            told = ABox->text() + u'\n' + ABox->informativeText();
            ABox->button(QMessageBox::Ok)->click();
        });
        AnswerFileDialog(c.Project);
        PressInWindow(Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return !told.isEmpty(); }));
        EXPECT_TRUE(told.startsWith(c.Told)) << told.toStdString();
        EXPECT_EQ(Form1->FFileName, shownFile);
        EXPECT_EQ(Kernel().All()->Count, 10);
    }
}

}  // namespace
