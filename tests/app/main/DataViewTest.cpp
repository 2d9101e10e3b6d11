#include "AppFixture.h"

#include "DataViewModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

class DataViewTest : public AppFixture {
protected:
    // Manager stays a source column that is not used.
    void OpenDateAndRegion()
    {
        OpenSalesUsing({"Date", "Region"});
        // The pivot grid's fill runs FillDetails after an open; calling it here keeps these
        // tests to this view.
        Form1->FillDetails();
    }

    QTableView* Data() const { return Ui().sgData; }

    QStringList Column(int AColumn) const
    {
        QStringList texts;
        for (int row = 0; row < Data()->model()->rowCount(); ++row)
            texts << CellText(Data(), row, AColumn);
        return texts;
    }
};

TEST_F(DataViewTest, ShowsEveryFilteredRowWithEverySourceColumnUnderItsOwnHeader)
{
    OpenDateAndRegion();
    QAbstractItemModel& model = *Data()->model();
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(HeaderText(Data(), 0), "");
    const QStringList headers = {HeaderText(Data(), 1), HeaderText(Data(), 2), HeaderText(Data(), 3),
                                 HeaderText(Data(), 4)};
    EXPECT_EQ(headers, QStringList({"Date", "Region", "Manager", "Amount"}));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // The cells as loaded, not as the kernel read them.
    EXPECT_EQ(CellText(Data(), 0, 4), "100.50");
    EXPECT_EQ(CellText(Data(), 9, 3), "Bob");

    // A filter changes the rows, nothing else.
    Data()->setColumnWidth(3, 321);
    Kernel().AddFilter(ShownCluster("Region", "North"));
    Form1->FillDetails();
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(Column(0), QStringList({"1", "3", "6", "9"}));
    EXPECT_EQ(Column(2), QStringList({"North", "North", "North", "North"}));
    EXPECT_EQ(Column(3), QStringList({"Ann", "Bob", "Ann", "Cid"}));
    EXPECT_EQ(Data()->columnWidth(3), 321);
    EXPECT_EQ(Data()->columnWidth(4), DefColumnWidth / 2);

    // Rows past the filtered rows have no value.
    EXPECT_FALSE(model.index(4, 1).data().isValid());
}

TEST_F(DataViewTest, TheNumberColumnIsTenPixelsADigitPlusFiveForTheLastNumberAskedFor)
{
    const struct {
        int RowNumber;
        int Width;
    } cases[] = {{1, 15}, {9, 15}, {10, 25}, {999, 35}, {1000000, 75}};
    for (const auto& c : cases)
        EXPECT_EQ(DataViewModel::NumberColumnWidth(c.RowNumber), c.Width) << c.RowNumber;

    EXPECT_EQ(Data()->columnWidth(0), 20);
    QStringList lines = {"Date,Region,Amount"};
    for (int day = 0; day < 1200; ++day)
        lines << QString("1/%1/2024,North,%2").arg(day % 28 + 1).arg(day);
    Form1->OpenData(WriteProject("Long.qlm", WriteFile("Long.csv", lines), "Date", "Amount", {"Date", "Region"}),
                    QString());
    Form1->FillDetails();
    const int lastRow = Data()->model()->rowCount() - 1;
    ASSERT_EQ(lastRow, 1199);
    const QModelIndex last = Data()->model()->index(lastRow, 0);
    const QString shown = static_cast<QStyledItemDelegate*>(Data()->itemDelegate())->displayText(last.data(), QLocale());
    EXPECT_EQ(shown.size(), 4) << shown.toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(Data()->columnWidth(0), 45);

    // A view asks for its rows top to bottom: the last one asked for sets the width, once.
    CellText(Data(), lastRow, 0);
    CellText(Data(), 0, 0);
    EXPECT_EQ(Data()->columnWidth(0), 45);
    QCoreApplication::processEvents();
    EXPECT_EQ(Data()->columnWidth(0), DataViewModel::NumberColumnWidth(Kernel().InitialDataFiltered().front()));
}

TEST_F(DataViewTest, ColumnWidthsSurviveEveryChangeOfTab)
{
    // Before the first source the tab change records nothing.
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    Ui().TabControl1->setCurrentWidget(Ui().tbFullPivot);
    EXPECT_TRUE(Form1->FDetailsWidths.isEmpty());

    OpenDateAndRegion();
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    Data()->setColumnWidth(2, 400);
    Ui().TabControl1->setCurrentWidget(Ui().tbFastPivot);
    ASSERT_EQ(Form1->FDetailsWidths.size(), 5);
    EXPECT_EQ(Form1->FDetailsWidths[2], 400.0f);
    // Whatever happened to the widths meanwhile, the Data tab shows them as recorded.
    Data()->setColumnWidth(2, 100);
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    EXPECT_EQ(Data()->columnWidth(2), 400);
    EXPECT_EQ(Data()->columnWidth(1), DefColumnWidth / 2);
}

TEST_F(DataViewTest, ANewSourceBringsItsOwnColumnsAndTheColumnsTabStaysHidden)
{
    EXPECT_FALSE(Ui().TabControl1->isTabVisible(Ui().TabControl1->indexOf(Ui().tbColumns)));
    OpenDateAndRegion();
    ASSERT_EQ(Data()->model()->columnCount(), 5);

    // Before the kernel goes the view lets go of its rows.
    Form1->DetachViews();
    EXPECT_EQ(Data()->model()->rowCount(), 0);
    EXPECT_EQ(HeaderText(Data(), 1), "");

    const QString file = WriteFile("Small.csv", {"Day,Amount,City", "1/2/2024,5,Rome", "1/3/2024,7,Oslo"});
    Form1->OpenData(WriteProject("Small.qlm", file, "Day", "Amount", {"Day", "City"}), QString());
    Form1->FillDetails();
    EXPECT_EQ(Data()->model()->columnCount(), 4);
    EXPECT_EQ(HeaderText(Data(), 3), "City");
    EXPECT_EQ(Column(3), QStringList({"Rome", "Oslo"}));
}

}  // namespace
