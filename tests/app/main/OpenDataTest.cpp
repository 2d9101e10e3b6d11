#include "AppFixture.h"

#include "ApplicationFolders.h"
#include "PivotChart.h"

#include <QChartView>
#include <QDropEvent>
#include <QMimeData>

namespace {

using OpenDataTest = AppFixture;

// The kernel the window shows, the source it names and the state of Save.
struct TShown {
    TFinance* Kernel;
    QString FileName;
    QString Caption;
};

TShown Shown()
{
    return {Form1->FFin.get(), Form1->FFileName, Form1->windowTitle()};
}

// No busy cursor is left over the window or the application.
bool CursorRestored()
{
    return Form1->cursor().shape() == Qt::ArrowCursor && QGuiApplication::overrideCursor() == nullptr;
}

TEST_F(OpenDataTest, ASourceIsReadByItsExtensionInAnyCase)
{
    const QString sales = WriteSales();
    QFile::copy(sales, Folder.filePath("Upper.CSV"));
    QFile::copy(sales, Folder.filePath("Upper.Txt"));
    const QString project = WriteProject("Upper.QLM", sales, "Date", "Amount", {"Date", "Region"});
    AnswerSalesSettings();
    for (const QString& name : {QStringLiteral("Upper.CSV"), QStringLiteral("Upper.Txt"), QStringLiteral("Upper.QLM")}) {
        const QString path = Folder.filePath(name);
        Form1->OpenData(path, QString());
        EXPECT_EQ(Form1->FFileName, path);
        EXPECT_EQ(Kernel().All()->Count, 10) << name.toStdString();
        EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - " + name);
        // Only a project is saved already.
        EXPECT_EQ(Ui().acSave->isEnabled(), !name.endsWith("QLM")) << name.toStdString();
    }
}

TEST_F(OpenDataTest, ASourceOfNoKnownKindLoadsNothingAndKeepsThePreviousData)
{
    OpenSales();
    const TShown before = Shown();
    const QString unknown[] = {WriteFile("Sales.dat", {"Date,Amount", "1/5/2024,1"}),
                               WriteFile("NoExtension", {"Date,Amount", "1/5/2024,1"}),
                               // A point in a folder name is no extension.
                               Folder.filePath("folder.csv/Sales")};
    for (const QString& source : unknown) {
        Form1->OpenData(source, QString());
        EXPECT_EQ(Form1->FFin.get(), before.Kernel) << source.toStdString();
        EXPECT_EQ(Form1->FFileName, before.FileName);
        EXPECT_EQ(Form1->windowTitle(), before.Caption);
        // Nothing was saved of it: Save is enabled, as for any source that is not a project.
        EXPECT_TRUE(Ui().acSave->isEnabled());
        EXPECT_TRUE(CursorRestored());
    }
}

TEST_F(OpenDataTest, SuccessShowsTheSourceAndResetsTheSelectionAndPresets)
{
    HideHints = true;
    // Without a money column the chart counts.
    AnswerSettings("Date", QString(), {"Date", "Region"});
    Ui().acCompareCurYearSameLastYear->setChecked(true);
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    const QString sales = WriteSales();
    Form1->OpenData(sales, QString());

    EXPECT_TRUE(Form1->IsFileOrDBOpened());
    EXPECT_EQ(Form1->FRateType, rtCount);
    EXPECT_EQ(Form1->FSelectedObject.Cluster(), Kernel().All());
    EXPECT_EQ(Form1->FFilterClickedTag, -1);
    EXPECT_EQ(Form1->FFilterCandidate, nullptr);
    EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbFullPivot);
    EXPECT_TRUE(Ui().acSaveAs->isEnabled());
    EXPECT_TRUE(Ui().acSave->isEnabled());
    EXPECT_TRUE(Ui().acReload->isEnabled());
    for (QAction* action : {Ui().acCompare, Ui().acCompareCurDayYesterday, Ui().acCompareCurWeekSameLastWeek,
                            Ui().acCompareCurYearSameLastYear})
        EXPECT_FALSE(action->isChecked()) << action->objectName().toStdString();
    EXPECT_TRUE(Ui().acCompareCurMonthSameLastMonth->isChecked());
    EXPECT_EQ(Form1->windowTitle(), "Tavrisol Pivot Table - Sales.csv");
    ASSERT_FALSE(Form1->FRecentDocuments.empty());
    EXPECT_EQ(Form1->FRecentDocuments.front().Text, sales);
    EXPECT_EQ(Ui().lbHint->text(), SClickOnCellHint);
    EXPECT_FALSE(Ui().CalloutPanel1->isVisibleTo(Form1));
    EXPECT_TRUE(CursorRestored());

    // With hints, the callout shows the new hint again. A source with a money column charts
    // the sum again, not the count that the source without one imposed.
    HideHints = false;
    OpenSales();
    EXPECT_TRUE(Ui().CalloutPanel1->isVisibleTo(Form1));
    EXPECT_EQ(Form1->FRateType, rtSum);
    EXPECT_TRUE(Ui().acRateSum->isChecked());
    EXPECT_EQ(Form1->PivotChart().Title(), "All - Sum");

    // A rate the user chose on a source with a money column stays with the next such source.
    Ui().acRateCount->trigger();
    OpenSales();
    EXPECT_EQ(Form1->FRateType, rtCount);
}

TEST_F(OpenDataTest, ACancelledSettingsDialogKeepsThePreviousKernel)
{
    OpenSales();
    const TShown before = Shown();
    Form1->FSQL = "SELECT 1";
    Form1->FADOString = "Provider=SQLite;Data Source=x";
    // The user cancels the dialog, which shows while the window is busy.
    Qt::CursorShape cursorDuringLoad = Qt::ArrowCursor;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("fmTimeMoney"))
            return;
        user.stop();
        cursorDuringLoad = Form1->cursor().shape();
        dialog->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    });
    user.start(5);
    Form1->OpenData(WriteFile("Other.csv", {"Name,Value", "a,1", "b,2"}), QString());
    EXPECT_EQ(cursorDuringLoad, Qt::WaitCursor);
    EXPECT_EQ(Form1->FFin.get(), before.Kernel);
    EXPECT_EQ(Form1->FFileName, before.FileName);
    EXPECT_EQ(Form1->windowTitle(), before.Caption);
    EXPECT_EQ(Form1->FSQL, "SELECT 1");
    EXPECT_EQ(Form1->FADOString, "Provider=SQLite;Data Source=x");
    EXPECT_EQ(Kernel().All()->Count, 10);
    EXPECT_EQ(Form1->FFilterClickedTag, -1);
    EXPECT_TRUE(CursorRestored());
}

TEST_F(OpenDataTest, AnUnreadableWorkbookShowsOneErrorAndKeepsThePreviousKernel)
{
    OpenSales();
    const TShown before = Shown();
    const QString broken = WriteFile("Broken.xlsx", {"this is no workbook"});
    AnswerSalesSettings();
    AnswerFileDialog(broken);
    // Every box answered, so that a second one would be counted rather than wait.
    TMessageBoxes boxes;
    Ui().acOpen->trigger();
    ProcessEventRounds();
    const QStringList& errors = boxes.Texts;
    ASSERT_EQ(errors.size(), 1);
    // The user's sentence naming the file, then the technical detail.
    EXPECT_TRUE(errors[0].startsWith("The file \"" + QDir::toNativeSeparators(broken)
                                     + "\" is not a workbook the program reads (.xlsx, .xlsm, .xlsb or .xls).\nDetails: "))
        << errors[0].toStdString();
    EXPECT_EQ(Form1->FFin.get(), before.Kernel);
    EXPECT_EQ(Form1->FFileName, before.FileName);
    EXPECT_EQ(Form1->windowTitle(), before.Caption);
    EXPECT_TRUE(CursorRestored());
}

TEST_F(OpenDataTest, TheOpenDialogStartsInTheExamplesOfTheLanguage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"English", "/Examples/en"}, {"Русский", "/Examples/ru"}, {"Deutsch", "/Examples/en"}};
    for (const auto& [language, folder] : cases) {
        QDir().mkpath(ExamplesFolder(QString::fromUtf8(language)));
        RestartForms(QString(), [&](QSettings& AStore) {
            AStore.setValue(QStringLiteral("Common/Language"), QString::fromUtf8(language));
        });
        EXPECT_TRUE(Form1->OpenDialog1->directory().absolutePath().endsWith(QLatin1String(folder))) << language;
    }
}

TEST_F(OpenDataTest, TheOpenDialogOpensTheChosenFile)
{
    QStringList filters;
    const QString project = WriteProject("Sales.qlm", WriteSales(), "Date", "Amount", {"Date", "Region"});
    AnswerFileDialog(project, [&](QFileDialog* ADialog) { filters = ADialog->nameFilters(); });
    Ui().acOpen->trigger();
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0], "All (*.xls *.xlsx *.xlsb *.xlsm *.csv *.txt *.qlm)");
    EXPECT_EQ(filters[3], "Tavrisol Pivot Table project (*.qlm)");
    EXPECT_EQ(Form1->FFileName, project);

    // A cancelled dialog opens nothing.
    TFinance* opened = Form1->FFin.get();
    AnswerFileDialog(QString());
    Ui().acOpen->trigger();
    EXPECT_EQ(Form1->FFin.get(), opened);
}

TEST_F(OpenDataTest, TheStartHintOpensTheDialogOnlyUntilTheFirstSource)
{
    Form1->show();
    bool dialogShown = false;
    AnswerFileDialog(QString(), [&](QFileDialog*) { dialogShown = true; });
    QTest::mouseClick(Ui().lbHint, Qt::LeftButton);
    EXPECT_TRUE(dialogShown);

    OpenSales();
    EXPECT_EQ(Ui().lbHint->text(), SClickOnCellHint);
    EXPECT_EQ(ModalShownDuring([this] { QTest::mouseClick(Ui().lbHint, Qt::LeftButton); }), QString());
}

// Sends a drag of AData over AWidget and, when it is accepted, the drop.
bool DragAndDrop(QWidget* AWidget, QMimeData& AData)
{
    const QPoint centre = AWidget->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &AData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &enter);
    if (!enter.isAccepted())
        return false;
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(centre, Qt::CopyAction | Qt::MoveAction, &AData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
}

TEST_F(OpenDataTest, AFileDroppedOnAnyOfTheSevenControlsIsOpened)
{
    const QString sales = WriteSales();
    Form1->show();
    const std::pair<const char*, QWidget*> targets[] = {
        {"sgAnalysis", Ui().sgAnalysis->viewport()}, {"lbHint", Ui().lbHint},
        {"sgData", Ui().sgData->viewport()},         {"sgFastPivot", Ui().sgFastPivot->viewport()},
        {"sgColumns", Ui().sgColumns->viewport()},   {"sgInfo", Ui().sgInfo->viewport()},
        {"Chart", Form1->Chart()->viewport()}};
    int k = 0;
    for (const auto& [name, widget] : targets) {
        // Only the first of the dropped files is opened.
        const QString project = WriteProject(QString("Dropped%1.qlm").arg(k++), sales, "Date", "Amount", {"Date"});
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(project), QUrl::fromLocalFile(sales)});
        ASSERT_TRUE(DragAndDrop(widget, files)) << name;
        EXPECT_TRUE(WaitFor([&] { return Form1->FFileName == project; })) << name;
    }

    // A drag without files is left to the control.
    QMimeData text;
    text.setText("no file");
    EXPECT_FALSE(DragAndDrop(Ui().sgAnalysis->viewport(), text));
}

}  // namespace
