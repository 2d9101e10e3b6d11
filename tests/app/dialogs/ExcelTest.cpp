// The sheet range dialog: what it shows of the workbook, the sheet change, OK and Cancel,
// and the whole road of a workbook load through it.

#include "ExcelFixture.h"

#include "DataGrid.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QScrollBar>

namespace {

QVariant Cell(const QTableView& AGrid, int ARow, int AColumn, int ARole = Qt::DisplayRole)
{
    return AGrid.model()->data(AGrid.model()->index(ARow, AColumn), ARole);
}

QColor Tint(const QTableView& AGrid, int ARow, int AColumn)
{
    return Cell(AGrid, ARow, AColumn, Qt::BackgroundRole).value<QColor>();
}

const QColor Blue(0, 0, 255, 51);
const QColor Green(0, 128, 0, 51);

}  // namespace

TEST_F(ExcelFixture, FormHasItsControls)
{
    EXPECT_EQ(Excel->objectName(), "fmExcel");
    EXPECT_EQ(Excel->windowTitle(), "Check header and data");
    EXPECT_EQ(Excel->size(), QSize(1020, 506));
    for (const char* name : {"sbHeaderTop", "sbHeaderBottom", "sbDataTop", "sbDataBottom", "sbWidthLeft", "sbWidthRight"}) {
        SCOPED_TRACE(name);
        QSpinBox& box = Box(*Excel, name);
        EXPECT_EQ(box.minimum(), 1);
        EXPECT_EQ(box.value(), 1);
        box.setValue(-1);
        EXPECT_EQ(box.value(), 1);
    }
    EXPECT_EQ(Child<QGroupBox>(*Excel, "gbHeader").title(), "Header rows");
    EXPECT_TRUE(Child<QGroupBox>(*Excel, "gbHeader").toolTip().startsWith("If the header consists of rows"));
    EXPECT_TRUE(Child<QGroupBox>(*Excel, "gbData").toolTip().contains(".qlm project.  If the bottom row"));
    EXPECT_EQ(Child<QCheckBox>(*Excel, "cbHeadersDoNotUse").text(), "Do not use");
    EXPECT_EQ(Child<QPushButton>(*Excel, "Button1").text(), "Cancel");
}

// The active second of three sheets is selected and shown with the range the search found.
TEST_F(ExcelFixture, ShowsTheActiveSheetWithTheFoundRange)
{
    Open(WriteBook());
    QStringList sheets;
    int selected = -1;
    QList<int> shown;
    EXPECT_TRUE(Execute([&](TfmExcel& ADialog) {
        const auto& list = Child<QComboBox>(ADialog, "cbSheet");
        for (int i = 0; i < list.count(); ++i)
            sheets << list.itemText(i);
        selected = list.currentIndex();
        shown = Shown(ADialog);

        const auto& grid = Child<QTableView>(ADialog, "grData");
        EXPECT_EQ(grid.model()->rowCount(), 24);
        EXPECT_EQ(grid.model()->columnCount(), 4);
        EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "");
        EXPECT_EQ(grid.model()->headerData(3, Qt::Horizontal).toString(), "3");
        EXPECT_EQ(Cell(grid, 0, 0).toInt(), 1);
        EXPECT_EQ(Cell(grid, 23, 0).toInt(), 24);
        EXPECT_EQ(Cell(grid, 0, 1).toString(), "Sales report");
        EXPECT_EQ(Cell(grid, 2, 2).toString(), "Amount");
        // Raw values: the amount without its currency format, the date as its serial number.
        EXPECT_EQ(Cell(grid, 3, 2).toString(), "1004.5");
        EXPECT_EQ(Cell(grid, 3, 3).toString(), "45304");
        EXPECT_EQ(Cell(grid, 1, 1).toString(), "");
        EXPECT_EQ(grid.columnWidth(1), 265);

        // Header rows blue, data rows green, only inside the columns and never the numbers.
        EXPECT_EQ(Tint(grid, 2, 1), Blue);
        EXPECT_EQ(Tint(grid, 3, 3), Green);
        EXPECT_EQ(Tint(grid, 22, 1), Green);
        EXPECT_FALSE(Cell(grid, 23, 1, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(Cell(grid, 0, 1, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(Cell(grid, 3, 0, Qt::BackgroundRole).isValid());
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(sheets, (QStringList{"First", "Second", "Third"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(shown, (QList<int>{3, 3, 4, 23, 1, 3}));
    EXPECT_EQ(Values(Fin->HeaderData()), (QList<int>{3, 3, 4, 23, 1, 3}));
    EXPECT_EQ(Fin->XLApp->ActiveSheet(), 2);
}

// Another sheet is searched and its own range shown; OK leaves it active with that range.
TEST_F(ExcelFixture, SheetChangeShowsTheNewSheetsRange)
{
    Open(WriteBook());
    QList<int> shown;
    int rows = 0;
    int columns = 0;
    EXPECT_TRUE(Execute([&](TfmExcel& ADialog) {
        Child<QComboBox>(ADialog, "cbSheet").setCurrentIndex(2);
        shown = Shown(ADialog);
        const auto& grid = Child<QTableView>(ADialog, "grData");
        rows = grid.model()->rowCount();
        columns = grid.model()->columnCount();
        EXPECT_EQ(Cell(grid, 0, 4).toString(), "W");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(shown, (QList<int>{1, 1, 2, 6, 1, 4}));
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(Values(Fin->HeaderData()), (QList<int>{1, 1, 2, 6, 1, 4}));
    EXPECT_EQ(Fin->XLApp->ActiveSheet(), 3);
}

// "Do not use" drops the blue tint at once; OK stores -1 for both header bounds while the
// spin boxes keep their values. The box keeps its state for the next use.
TEST_F(ExcelFixture, DoNotUseStoresNoHeaderRows)
{
    Open(WriteBook());
    EXPECT_TRUE(Execute([&](TfmExcel& ADialog) {
        const auto& grid = Child<QTableView>(ADialog, "grData");
        Child<QCheckBox>(ADialog, "cbHeadersDoNotUse").click();
        EXPECT_FALSE(Cell(grid, 2, 1, Qt::BackgroundRole).isValid());
        EXPECT_EQ(Tint(grid, 3, 1), Green);
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(Values(Fin->HeaderData()), (QList<int>{-1, -1, 4, 23, 1, 3}));

    // A header bound of -1 shows as 1.
    QList<int> shown;
    bool doNotUse = false;
    Execute([&](TfmExcel& ADialog) {
        shown = Shown(ADialog);
        doNotUse = Child<QCheckBox>(ADialog, "cbHeadersDoNotUse").isChecked();
        Press(ADialog, "Button1");
    });
    EXPECT_EQ(shown, (QList<int>{1, 1, 4, 23, 1, 3}));
    EXPECT_TRUE(doNotUse);
}

// Cancel, Escape and the close box answer false and leave the range as the search found it.
TEST_F(ExcelFixture, CancelLeavesTheRange)
{
    Open(WriteBook());
    const std::function<void(TfmExcel&)> closers[] = {
        [](TfmExcel& ADialog) { Press(ADialog, "Button1"); },
        [](TfmExcel& ADialog) { QTest::keyClick(&ADialog, Qt::Key_Escape); },
        [](TfmExcel& ADialog) { ADialog.close(); },
    };
    for (const auto& close : closers) {
        EXPECT_FALSE(Execute([&](TfmExcel& ADialog) {
            Box(ADialog, "sbDataBottom").setValue(10);
            Box(ADialog, "sbWidthLeft").setValue(2);
            close(ADialog);
        }));
        EXPECT_EQ(Values(Fin->HeaderData()), (QList<int>{3, 3, 4, 23, 1, 3}));
    }
}

// A changed row out of view comes into view: the first visible row, or the data bottom as
// the sixth; focusing a box does the same.
TEST_F(ExcelFixture, ScrollsToTheRowOfAChangedBox)
{
    const QString file = Path("long.xlsx");
    {
        XlsxBook book(file);
        WriteCountedRows(book.AddSheet("Long"), {"Name", "Value"}, "n", 400);
        book.Close();
    }
    Open(file);
    Execute([&](TfmExcel& ADialog) {
        const auto& grid = Child<QTableView>(ADialog, "grData");
        EXPECT_EQ(grid.rowAt(0), 0);
        Box(ADialog, "sbDataBottom").setValue(300);
        EXPECT_EQ(grid.rowAt(0), 294);
        Box(ADialog, "sbHeaderTop").setValue(100);  // pushes header bottom and data top along
        EXPECT_EQ(Shown(ADialog), (QList<int>{100, 100, 101, 300, 1, 2}));
        // Data top, pushed last, scrolled first; header rows 100 were then in view.
        EXPECT_EQ(grid.rowAt(0), 100);
        // In view: no scrolling.
        Box(ADialog, "sbDataTop").setValue(103);
        EXPECT_EQ(grid.rowAt(0), 100);
        grid.verticalScrollBar()->setValue(0);
        ADialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog, GenerousWaitMs));
        Box(ADialog, "sbDataTop").setFocus();
        EXPECT_EQ(grid.rowAt(0), 102);
        QCoreApplication::processEvents();
        const int bottom = grid.rowAt(grid.viewport()->height() - 1);
        EXPECT_EQ(grid.columnWidth(0), NumberColumnWidth(bottom + 1));
        Press(ADialog, "Button1");
    });
}

// The whole road: the kernel's workbook load asks the dialog, and reads the range chosen.
TEST_F(ExcelFixture, TheLoadReadsTheRangeChosen)
{
    const QString file = WriteBook();
    QStringList header;
    BindLoadEvents(header);
    WhenModal<TfmExcel>([](TfmExcel& ADialog) {
        Box(ADialog, "sbDataBottom").setValue(13);
        Press(ADialog, "btOK");
    });
    ASSERT_TRUE(Fin->LoadFromFile(file, nullptr));
    EXPECT_EQ(header, (QStringList{"Region", "Amount", "Date"}));
    EXPECT_EQ(Fin->InitialData.RowCount(), 11);
    EXPECT_EQ(Fin->XLApp, nullptr);

    NewKernel();
    BindLoadEvents(header);
    WhenModal<TfmExcel>([](TfmExcel& ADialog) {
        Child<QComboBox>(ADialog, "cbSheet").setCurrentIndex(2);
        Press(ADialog, "btOK");
    });
    ASSERT_TRUE(Fin->LoadFromFile(file, nullptr));
    EXPECT_EQ(header, (QStringList{"X", "Y", "Z", "W"}));
    EXPECT_EQ(Fin->InitialData.RowCount(), 6);

    // Cancel abandons the load without a message.
    NewKernel();
    Fin->OnExcel = [this](TFinance* AKernel) { return Excel->Execute(AKernel); };
    WhenModal<TfmExcel>([](TfmExcel& ADialog) { Press(ADialog, "Button1"); });
    EXPECT_FALSE(Fin->LoadFromFile(file, nullptr));
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
}

// A workbook saved with a note in front opens the dialog on its first sheet holding a table,
// with that sheet's range; OK reads it.
TEST_F(ExcelFixture, AWorkbookWithoutATableInFrontOpensOnItsFirstTable)
{
    const QString file = Path("noted.xlsx");
    {
        XlsxBook book(file);
        lxw_worksheet* notes = book.AddSheet("Notes");
        WriteXlsxRow(notes, 2, {"Read the figures on the next sheets"});
        WriteXlsxRow(book.AddSheet("Empty"), 1, {});
        WriteCountedRows(book.AddSheet("Sales"), {"Region", "Amount"}, "North", 5);
        worksheet_activate(notes);
        book.Close();
    }
    QStringList header;
    BindLoadEvents(header);
    QString sheetShown;
    QList<int> rangeShown;
    WhenModal<TfmExcel>([&](TfmExcel& ADialog) {
        sheetShown = Child<QComboBox>(ADialog, "cbSheet").currentText();
        rangeShown = Shown(ADialog);
        Press(ADialog, "btOK");
    });
    ASSERT_TRUE(Fin->LoadFromFile(file, nullptr));
    EXPECT_EQ(sheetShown, "Sales");
    EXPECT_EQ(rangeShown, (QList<int>{1, 1, 2, 5, 1, 2}));
    EXPECT_EQ(header, (QStringList{"Region", "Amount"}));
    EXPECT_EQ(Fin->InitialData.RowCount(), 5);
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
}
