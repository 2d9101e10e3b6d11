// The Options dialog during a load and from the Options action: the time and money columns,
// the columns used and their order, and what the kernel holds after OK or Cancel.

#include "TimeMoneyFixture.h"

#include "RatesSwitches.h"

#include <QTabWidget>

TEST_F(TimeMoneyFixture, FormHasItsTabsGridsAndButtons)
{
    EXPECT_EQ(Options->objectName(), "fmTimeMoney");
    EXPECT_EQ(Options->windowTitle(), "Options");
    EXPECT_EQ(Options->size(), QSize(1139, 571));
    const auto& tabs = Child<QTabWidget>(*Options, "TabControl1");
    EXPECT_EQ(tabs.tabPosition(), QTabWidget::South);
    QStringList captions;
    QStringList names;
    for (int i = 0; i < tabs.count(); ++i) {
        captions << tabs.tabText(i);
        names << tabs.widget(i)->objectName();
    }
    EXPECT_EQ(captions, (QStringList{"Base parameters", "Select columns and grouping", "Calculated rates", "Common"}));
    EXPECT_EQ(names, (QStringList{"tbBaseParams", "tbSelectParamsAndGroups", "tbCalculatedValues", "tbCommon"}));
    EXPECT_EQ(tabs.currentIndex(), 0);

    const auto& rates = Child<QTableView>(*Options, "GridSettings");
    QStringList headers;
    QList<int> widths;
    for (int column = 0; column < rates.model()->columnCount(); ++column) {
        headers << rates.model()->headerData(column, Qt::Horizontal).toString();
        widths << rates.columnWidth(column);
    }
    EXPECT_EQ(headers, (QStringList{"Rates", "Full Pivot Table", "Fast Pivot Table", "Info panel", "Report"}));
    EXPECT_EQ(widths, (QList<int>{300, 220, 220, 180, 180}));
    EXPECT_EQ(Child<QPushButton>(*Options, "btOK").text(), "OK");
    EXPECT_EQ(Child<QPushButton>(*Options, "btCancel").text(), "Cancel");
    EXPECT_EQ(Child<QCheckBox>(*Options, "chbTimeDoNotUse").text(), "Do not use");
    EXPECT_EQ(Child<QPushButton>(*Options, "btSelectAll").text(), "Select All");
    EXPECT_EQ(Child<QPushButton>(*Options, "btDeselectAll").text(), "Deselect All");
}

// First settings of a load: the date column is the time column, no money column is known
// for a text file, and the columns are checked as their values suggest.
TEST_F(TimeMoneyFixture, ProposesTheFirstSettingsOfALoad)
{
    QStringList timeItems, moneyItems, columns;
    bool moneyDoNotUse = false;
    ASSERT_TRUE(Load(WriteSales(), [&](TfmTimeMoney& ADialog) {
        const auto& time = Child<QComboBox>(ADialog, "cbTime");
        const auto& money = Child<QComboBox>(ADialog, "cbMoney");
        timeItems = Items(time) << time.currentText();
        moneyItems = Items(money) << money.currentText();
        moneyDoNotUse = Child<QCheckBox>(ADialog, "chbMoneyDoNotUse").isChecked();
        columns = Columns(ADialog);
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(timeItems, (QStringList{"Do not use", "Date", "Date"}));
    EXPECT_EQ(moneyItems, (QStringList{"Do not use", "Amount", "Quantity", "Do not use"}));
    EXPECT_TRUE(moneyDoNotUse);
    EXPECT_EQ(columns, (QStringList{"+Date", "+Region", "-Amount", "+Quantity", "+Manager", "-Id"}));

    EXPECT_EQ(Fin->ParameterTime()->Name, "Date");
    EXPECT_EQ(Fin->ParameterMoney(), nullptr);
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity", "Manager"}));
    EXPECT_EQ(Fin->All()->Count, 12);
    EXPECT_EQ(Fin->MoneyIndex(), -1);
}

TEST_F(TimeMoneyFixture, WithoutADateCandidateTimeStaysDoNotUse)
{
    const QString file = WriteCsv("plain.csv", {"Region;Amount", "North;1", "South;2", "North;3"});
    QStringList timeItems;
    bool checkedAfterUncheck = false;
    EXPECT_FALSE(Load(file, [&](TfmTimeMoney& ADialog) {
        timeItems = Items(Child<QComboBox>(ADialog, "cbTime"));
        auto& doNotUse = Child<QCheckBox>(ADialog, "chbTimeDoNotUse");
        EXPECT_TRUE(doNotUse.isChecked());
        doNotUse.click();
        checkedAfterUncheck = doNotUse.isChecked();
        Press(ADialog, "btCancel");
    }));
    EXPECT_EQ(timeItems, QStringList{"Do not use"});
    EXPECT_TRUE(checkedAfterUncheck);
}

TEST_F(TimeMoneyFixture, WithNeitherRoleEveryColumnIsChecked)
{
    QStringList lines{"Region;Id;Manager"};
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("North;ID-%1;Ann").arg(i);
    QStringList columns;
    ASSERT_TRUE(Load(WriteCsv("texts.csv", lines), [&](TfmTimeMoney& ADialog) {
        columns = Columns(ADialog);
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(columns, (QStringList{"+Region", "+Id", "+Manager"}));
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Region", "Id", "Manager"}));
    EXPECT_EQ(Fin->All()->Parameter, Fin->Parameters().front());
}

// A workbook's automatic money column is proposed beside its date column; in a table of
// fewer than 7 data rows every column is checked, in a longer one not the identifiers.
TEST_F(TimeMoneyFixture, ProposesAWorkbooksDateAndMoneyColumns)
{
    for (const int rows : {5, 12}) {
        SCOPED_TRACE(rows);
        const QString file = Path(QStringLiteral("book%1.xlsx").arg(rows));
        {
            XlsxBook book(file);
            lxw_worksheet* sheet = book.AddSheet("Sales");
            lxw_format* date = book.NumberFormat("m/d/yyyy");
            lxw_format* currency = book.NumberFormat("$#,##0.00");
            WriteXlsxRow(sheet, 1, {"Id", "Date", "Region", "Amount", "Quantity"});
            for (int i = 0; i < rows; ++i) {
                const QByteArray id = QStringLiteral("ID-%1").arg(i).toUtf8();
                WriteXlsxRow(sheet, i + 2, {id.constData()});
                WriteXlsxRow(sheet, i + 2, {45300.0 + i}, date, 2);
                WriteXlsxRow(sheet, i + 2, {i % 2 ? "North" : "South"}, nullptr, 3);
                WriteXlsxRow(sheet, i + 2, {1000.5 + i}, currency, 4);
                WriteXlsxRow(sheet, i + 2, {double(i % 3 + 1)}, nullptr, 5);
            }
            book.Close();
        }
        NewKernel();
        QString time, money;
        QStringList columns;
        ASSERT_TRUE(Load(file, [&](TfmTimeMoney& ADialog) {
            time = Child<QComboBox>(ADialog, "cbTime").currentText();
            money = Child<QComboBox>(ADialog, "cbMoney").currentText();
            columns = Columns(ADialog);
            Press(ADialog, "btOK");
        }));
        EXPECT_EQ(time, "Date");
        EXPECT_EQ(money, "Amount");
        if (rows < 7)
            EXPECT_EQ(columns, (QStringList{"+Id", "+Date", "+Region", "+Amount", "+Quantity"}));
        else
            EXPECT_EQ(columns, (QStringList{"-Id", "+Date", "+Region", "+Amount", "+Quantity"}));
        EXPECT_EQ(Fin->ParameterMoney()->Name, "Amount");
        EXPECT_EQ(Fin->ParameterMoney()->ParameterType, ptSum);
        EXPECT_EQ(Fin->ParameterTime()->ParameterType, ptDate);
        EXPECT_EQ(Fin->Parameters().front()->Name, "Date");
        EXPECT_DOUBLE_EQ(Fin->All()->Sum, 1000.5 * rows + rows * (rows - 1) / 2.0);
    }
}

// The list order becomes the display order; the time column leads wherever it was dragged.
TEST_F(TimeMoneyFixture, DraggedColumnsKeepTheirOrderWithTimeFirst)
{
    ASSERT_TRUE(Load(WriteSales(), [&](TfmTimeMoney& ADialog) {
        auto& list = Child<QListWidget>(ADialog, "lbParameters");
        // What a drop of an internal move does: the item changes its place in the list.
        ASSERT_TRUE(list.model()->moveRow({}, 4, {}, 0));  // Manager to the top
        ASSERT_TRUE(list.model()->moveRow({}, 1, {}, 6));  // Date to the end
        EXPECT_EQ(Columns(ADialog), (QStringList{"+Manager", "+Region", "-Amount", "+Quantity", "-Id", "+Date"}));
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Manager", "Region", "Quantity"}));
    EXPECT_EQ(Fin->Parameters()[1]->ClustersInitial.size(), 4u);

    // From the Options action, the list starts in the display order.
    QStringList columns;
    ShowOptions([&](TfmTimeMoney& ADialog) {
        columns = Columns(ADialog);
        Press(ADialog, "btCancel");
    });
    EXPECT_EQ(columns, (QStringList{"+Date", "+Manager", "+Region", "+Quantity", "-Amount", "-Id"}));
}

// The Options action's road: OK with another money column requires a rebuild, and the
// rebuilt model sums that column. The former money column, still checked, is grouped by its
// values again.
TEST_F(TimeMoneyFixture, AnotherMoneyColumnRebuildsTheModel)
{
    ASSERT_TRUE(Load(WriteSales(), [&](TfmTimeMoney& ADialog) {
        Child<QComboBox>(ADialog, "cbMoney").setCurrentIndex(1);  // Amount
        ColumnItem(ADialog, "Manager")->setCheckState(Qt::Unchecked);
        Press(ADialog, "btOK");
    }));
    EXPECT_DOUBLE_EQ(Fin->All()->Sum, 12 * 10.25 + 10 * 66);
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity"}));

    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        EXPECT_EQ(Child<QComboBox>(ADialog, "cbMoney").currentText(), "Amount");
        Child<QComboBox>(ADialog, "cbMoney").setCurrentIndex(2);  // Quantity
        ColumnItem(ADialog, "Manager")->setCheckState(Qt::Checked);
        Press(ADialog, "btOK");
    }));
    EXPECT_TRUE(Options->Result);
    ASSERT_TRUE(Options->IsReloadRequired);
    EXPECT_EQ(Fin->ParameterMoney()->Name, "Quantity");
    ASSERT_TRUE(RebuildModel(*Fin, nullptr));
    EXPECT_DOUBLE_EQ(Fin->All()->Sum, 1 + 2 + 3 + 4 + 5 + 1 + 2 + 3 + 4 + 5 + 1 + 2);
    // The money column was checked when the dialog opened.
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity", "Amount", "Manager"}));
    TParameter* amount = Fin->Parameters()[3];
    EXPECT_EQ(amount->ParameterType, ptString);
    EXPECT_FALSE(amount->ClustersInitial.empty());
    EXPECT_EQ(Fin->Parameters()[4]->ClustersInitial.size(), 4u);
}

// Unchecking or reordering used columns needs no rebuild; checking a column not used does.
TEST_F(TimeMoneyFixture, OnlyANewColumnOrARoleRequiresARebuild)
{
    LoadSales();
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        ColumnItem(ADialog, "Manager")->setCheckState(Qt::Unchecked);
        Press(ADialog, "btOK");
    }));
    EXPECT_FALSE(Options->IsReloadRequired);
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity"}));

    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        ColumnItem(ADialog, "Id")->setCheckState(Qt::Checked);
        Press(ADialog, "btOK");
    }));
    EXPECT_TRUE(Options->IsReloadRequired);
}

// Without a time column the former time column becomes an ordinary column and All belongs
// to the first used column.
TEST_F(TimeMoneyFixture, TimeDoNotUseMakesTheDateColumnOrdinary)
{
    LoadSales();
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        Child<QCheckBox>(ADialog, "chbTimeDoNotUse").click();
        EXPECT_EQ(Child<QComboBox>(ADialog, "cbTime").currentIndex(), 0);
        Press(ADialog, "btOK");
    }));
    EXPECT_TRUE(Options->IsReloadRequired);
    EXPECT_EQ(Fin->ParameterTime(), nullptr);
    ASSERT_TRUE(RebuildModel(*Fin, nullptr));
    EXPECT_EQ(Fin->Parameters().front()->Name, "Date");
    EXPECT_EQ(Fin->Parameters().front()->ParameterType, ptString);
    EXPECT_EQ(Fin->Parameters().front()->ClustersInitial.size(), 12u);
    EXPECT_EQ(Fin->All()->Parameter, Fin->Parameters().front());
}

// Choosing the second candidate while "Do not use" was shown takes that candidate.
TEST_F(TimeMoneyFixture, PickingACandidateKeepsIt)
{
    LoadSales();
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        auto& money = Child<QComboBox>(ADialog, "cbMoney");
        ASSERT_EQ(money.currentIndex(), 0);
        money.setCurrentIndex(2);
        EXPECT_EQ(money.currentText(), "Quantity");
        EXPECT_FALSE(Child<QCheckBox>(ADialog, "chbMoneyDoNotUse").isChecked());
        Child<QCheckBox>(ADialog, "chbMoneyDoNotUse").click();
        EXPECT_EQ(money.currentIndex(), 0);
        // Unchecking the box over "Do not use" takes the last candidate.
        Child<QCheckBox>(ADialog, "chbMoneyDoNotUse").click();
        EXPECT_EQ(money.currentText(), "Quantity");
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(Fin->ParameterMoney()->Name, "Quantity");
}

TEST_F(TimeMoneyFixture, DeselectAllKeepsTimeAndMoneyChecked)
{
    LoadSales();
    EXPECT_TRUE(ShowOptions([&](TfmTimeMoney& ADialog) {
        Child<QComboBox>(ADialog, "cbMoney").setCurrentIndex(1);
        ColumnItem(ADialog, "Amount")->setCheckState(Qt::Checked);
        QTest::mouseClick(&Child<QPushButton>(ADialog, "btDeselectAll"), Qt::LeftButton);
        EXPECT_EQ(Columns(ADialog), (QStringList{"+Date", "-Region", "-Quantity", "-Manager", "+Amount", "-Id"}));
        ColumnItem(ADialog, "Amount")->setCheckState(Qt::Unchecked);
        EXPECT_EQ(ColumnItem(ADialog, "Amount")->checkState(), Qt::Checked);
        // The check-mark of the time column in the preview cannot uncheck it either.
        ClickCell(Child<QTableView>(ADialog, "sgDetails"), 0, 1);
        EXPECT_EQ(ColumnItem(ADialog, "Date")->checkState(), Qt::Checked);
        QTest::mouseClick(&Child<QPushButton>(ADialog, "btSelectAll"), Qt::LeftButton);
        EXPECT_EQ(Columns(ADialog), (QStringList{"+Date", "+Region", "+Quantity", "+Manager", "+Amount", "+Id"}));
        Press(ADialog, "btOK");
    }));
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity", "Manager", "Amount", "Id"}));
}

// OK without a column to analyse is refused, and the dialog stays open.
TEST_F(TimeMoneyFixture, RefusesOKWithoutACheckedColumn)
{
    LoadSales();
    const std::vector<TParameter*> used = Fin->Parameters();
    TMessageBoxes messages;
    bool stillOpen = false;
    EXPECT_FALSE(ShowOptions([&](TfmTimeMoney& ADialog) {
        Child<QCheckBox>(ADialog, "chbTimeDoNotUse").click();
        QTest::mouseClick(&Child<QPushButton>(ADialog, "btDeselectAll"), Qt::LeftButton);
        EXPECT_EQ(Columns(ADialog), (QStringList{"-Date", "-Region", "-Quantity", "-Manager", "-Amount", "-Id"}));
        Press(ADialog, "btOK");
        stillOpen = ADialog.isVisible();
        EXPECT_EQ(Child<QTabWidget>(ADialog, "TabControl1").currentWidget()->objectName(),
                  "tbSelectParamsAndGroups");
        Press(ADialog, "btCancel");
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.Texts, QStringList{"Check at least one column to analyse."});
    EXPECT_EQ(Fin->Parameters(), used);
    EXPECT_EQ(Fin->ParameterTime()->Name, "Date");
}

// Cancel keeps the kernel's roles and used columns, and puts back the catalogue that a role
// change in the dialog rebuilt, with the switches it had.
TEST_F(TimeMoneyFixture, CancelKeepsTheKernelAsItWas)
{
    LoadSales();
    TRatesGrid& rates = Fin->RatesGrid();
    const int rateCount = rates.FullPivot.Count();
    rates.Report.Rates[3]->Valid = false;
    int previewedRows = 0;
    EXPECT_FALSE(ShowOptions([&](TfmTimeMoney& ADialog) {
        Child<QCheckBox>(ADialog, "chbTimeDoNotUse").click();
        ColumnItem(ADialog, "Id")->setCheckState(Qt::Checked);
        previewedRows = Child<QTableView>(ADialog, "GridSettings").model()->rowCount();
        Press(ADialog, "btCancel");
    }));
    EXPECT_FALSE(Options->Result);
    EXPECT_EQ(previewedRows, 2 + 1);  // Count and Share by Count, then "Implement for all"
    EXPECT_EQ(Fin->ParameterTime()->Name, "Date");
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity", "Manager"}));
    ASSERT_EQ(rates.FullPivot.Count(), rateCount);
    EXPECT_FALSE(rates.Report.Rates[3]->Valid);
    EXPECT_TRUE(rates.Report.Rates[2]->Valid);
}

// The main window empties the dialog before a new kernel; the lists then name nothing.
TEST_F(TimeMoneyFixture, ClearForgetsTheKernel)
{
    LoadSales();
    EXPECT_EQ(Options->Fin, Fin.get());
    Options->Clear();
    EXPECT_EQ(Options->Fin, nullptr);
    EXPECT_EQ(Child<QComboBox>(*Options, "cbTime").count(), 0);
    EXPECT_EQ(Child<QComboBox>(*Options, "cbMoney").count(), 0);
    EXPECT_EQ(Child<QListWidget>(*Options, "lbParameters").count(), 0);
    EXPECT_FALSE(Child<QCheckBox>(*Options, "chbTimeDoNotUse").isChecked());
    EXPECT_EQ(Child<QTableView>(*Options, "sgDetails").model()->rowCount(), 0);
    Fin.reset();

    // A new kernel after the old one is gone.
    NewKernel();
    LoadSales();
    EXPECT_EQ(Names(Fin->Parameters()), (QStringList{"Date", "Region", "Quantity", "Manager"}));
}
