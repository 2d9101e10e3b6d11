// The program on one screen at one scale: ScreenScaleTest runs these cases in a process of
// their own for each screen it tries (the platform's screen and scale are fixed per process).

#include "ScreenFixture.h"

#include <QChartView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace {

class ScreenScaleCases : public ScreenFixture {
protected:
    // The dialog lies on the screen, frame included, and AButton can be brought into view and
    // pressed; then the dialog is gone.
    static void ExpectWithinReach(QWidget* ADialog, const char* AButton)
    {
        SCOPED_TRACE(ADialog->objectName().toStdString());
        ExpectOnScreen(ADialog);
        auto* button = ADialog->findChild<QAbstractButton*>(QString::fromLatin1(AButton));
        ASSERT_NE(button, nullptr);
        // A dialog whose contents cannot become small enough scrolls them.
        if (auto* area = ADialog->findChild<QScrollArea*>())
            area->ensureWidgetVisible(button);
        EXPECT_TRUE(OnScreen(ADialog).contains(OnScreen(button)))
            << AButton << " " << Text(OnScreen(button)) << " in " << Text(OnScreen(ADialog));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(WaitFor([ADialog] { return !ADialog->isVisible(); })) << AButton << " did not close the dialog";
    }

    // Whether the grid draws the number of grid row ARow whole: an item view writes numbers
    // without digit grouping, keeps the style's focus-frame margin and one pixel on either side
    // of a cell's text, and elides a text that does not fit between.
    static bool NumberShownWhole(const QTableView& AGrid, int ARow)
    {
        const QModelIndex index = AGrid.model()->index(ARow, 0);
        QLocale locale = AGrid.locale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(AGrid.itemDelegateForIndex(index));
        const QString text = delegate->displayText(index.data(), locale);
        const int margin = AGrid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &AGrid) + 1;
        return QFontMetricsF(AGrid.font()).horizontalAdvance(text) <= AGrid.visualRect(index).width() - 2 * margin;
    }

    // A register whose amount in its second row is no number.
    QString WriteBadAmountProject() const
    {
        const QString data = WriteFile(QStringLiteral("Bad.csv"), {"Date,Region,Amount", "1/5/2024,North,10",
                                                                   "1/6/2024,South,ten", "1/7/2024,East,30"});
        return WriteProject(QStringLiteral("Bad.qlm"), data, QStringLiteral("Date"), QStringLiteral("Amount"),
                            {"Date", "Region"});
    }
};

TEST_F(ScreenScaleCases, EveryDialogOpensWithinTheScreenWithItsButtonsInReach)
{
    Form1->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
    OpenSales();
    const auto reach = [](const char* AButton) {
        return [AButton](QWidget* ADialog) { ExpectWithinReach(ADialog, AButton); };
    };
    OnDialog("fmTimeMoney", reach("btOK"), [&] { Ui().acOptions->trigger(); });
    OnDialog("fmTimeMoney", reach("btCancel"), [&] { Ui().acOptions->trigger(); });
    OnDialog("fmPeriods", reach("Button1"), [&] { Ui().acCustomizePeriod->trigger(); });
    OnDialog("fmComparePeriods", reach("Button1"), [&] { Ui().acCompare->trigger(); });
    OnDialog("fmDBConnection", reach("Button1"), [&] { Ui().acDBConnect->trigger(); });
    OnDialog("fmAbout", reach("Button1"), [&] { Ui().acAbout->trigger(); });
    OnDialog("fmExcel", reach("Button1"),
             [&] { Form1->OpenData(QStringLiteral(TAVRISOL_EXAMPLES_DIR "/en/Sales.xlsx"), QString()); });
    OnDialog("fmDataError", reach("Button4"), [&] { Form1->OpenData(WriteBadAmountProject(), QString()); });
    // Each of these abandoned its load: the sales register is still shown.
    EXPECT_EQ(Kernel().Rows(), 10);
}

// The sheet range dialog numbers the rows in view whole, from the first row of two digits to
// the last used row.
TEST_F(ScreenScaleCases, TheSheetRangeDialogShowsItsRowNumbersWhole)
{
    Form1->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
    const auto numbersWhole = [](QWidget* ADialog) {
        auto* grid = ADialog->findChild<QTableView*>(QStringLiteral("grData"));
        ASSERT_NE(grid, nullptr);
        // Row 10, the first of two digits, and the last row, of four.
        for (const int shown : {9, grid->model()->rowCount() - 1}) {
            grid->scrollTo(grid->model()->index(shown, 0));
            QApplication::processEvents();
            const int top = grid->rowAt(0);
            int bottom = grid->rowAt(grid->viewport()->height() - 1);
            if (bottom < 0)
                bottom = grid->model()->rowCount() - 1;
            ASSERT_TRUE(top <= shown && shown <= bottom) << shown;
            for (int row = top; row <= bottom; ++row)
                EXPECT_TRUE(NumberShownWhole(*grid, row)) << "row " << row + 1 << " in a column "
                                                          << grid->columnWidth(0) << " wide";
        }
    };
    OnDialog("fmExcel", numbersWhole,
             [&] { Form1->OpenData(QStringLiteral(TAVRISOL_EXAMPLES_DIR "/en/Sales.xlsx"), QString()); });
}

// The file lists show whole names, sizes and types, and their dates where the screen has
// room for them.
TEST_F(ScreenScaleCases, TheFileDialogsOpenWithinTheScreenShowingTheirColumns)
{
    Form1->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
    OpenSales();
    const auto columnsShown = [](QWidget* ADialog) {
        const auto* list = ADialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        // Once the files of its folder are listed.
        ASSERT_TRUE(WaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }));
        QApplication::processEvents();
        ExpectOnScreen(ADialog);
        const QHeaderView* header = list->header();
        const auto whole = [&](int AColumn) {
            return header->isSectionHidden(AColumn)
                   || header->sectionViewportPosition(AColumn) + header->sectionSize(AColumn) <= list->viewport()->width();
        };
        for (int column = 0; column < 3; ++column) {
            EXPECT_FALSE(header->isSectionHidden(column));
            EXPECT_TRUE(whole(column)) << "column " << column << " cut";
        }
        for (int column = 1; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column), static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column))
                << "column " << column << " narrower than its texts";
        EXPECT_TRUE(whole(header->count() - 1) || ADialog->frameGeometry().width() >= Room().width())
            << "the last column cut in a dialog " << ADialog->width() << " wide";
    };
    // Both show the folder of the test's files.
    Form1->OpenDialog1->setDirectory(Folder.path());
    OnDialog("OpenDialog1", columnsShown, [&] { Ui().acOpen->trigger(); });
    OnDialog("SaveDialog1", columnsShown, [&] { Ui().acSaveAs->trigger(); });
}

// A lower panel height stored at another screen size or scale leaves the Full Pivot Table its
// header and five rows, and the chart room to show. (A window on a screen lower than its least
// height of 400, as high as the screen, has room for four rows beside the chart and its style
// buttons.)
TEST_F(ScreenScaleCases, ARestoredPanelHeightKeepsFiveGridRowsAndTheChart)
{
    for (const int stored : {Room().height() * 2, 10}) {
        SCOPED_TRACE(stored);
        RestartForms(QString(), [stored](QSettings& AStore) {
            AStore.setValue(QStringLiteral("Common/PanelHeight"), double(stored));
        });
        Form1->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
        OpenSales();
        QApplication::processEvents();
        const QTableView* grid = Ui().sgAnalysis;
        const int rows = Form1->height() < 400 ? 4 : 5;
        EXPECT_GE(grid->viewport()->height(), rows * grid->verticalHeader()->defaultSectionSize())
            << "grid " << grid->viewport()->height() << " high in a window " << Form1->height() << " high";
        const QChartView* chart = Form1->Chart();
        EXPECT_TRUE(chart->isVisible());
        EXPECT_GE(chart->height(), 100);
    }
}

}  // namespace
