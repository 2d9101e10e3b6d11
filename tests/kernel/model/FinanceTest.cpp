#include "ModelFixture.h"

#include "KernelUserLink.h"

namespace {

TEST(Finance, NewKernelIsEmpty)
{
    SAll = QStringLiteral("Alle");
    TFinance fin;
    ResetTextTable();
    TFinance english;

    ASSERT_EQ(fin.Filters().size(), 1u);
    EXPECT_EQ(fin.Filters()[0], fin.All());
    EXPECT_EQ(fin.All()->Name, QStringLiteral("Alle"));
    EXPECT_EQ(english.All()->Name, QStringLiteral("All"));
    EXPECT_TRUE(fin.All()->Timons.empty());
    ASSERT_NE(fin.SearchCluster(), nullptr);
    EXPECT_NE(fin.SearchCluster(), fin.All());
    EXPECT_EQ(fin.RatesGrid().FFin, &fin);
    EXPECT_EQ(fin.RatesGrid().List().size(), 4u);
    EXPECT_EQ(fin.RatesGrid().FullPivot.Count(), 0);
    EXPECT_TRUE(fin.Parameters().empty());
    EXPECT_TRUE(fin.ParametersInitial().empty());
    EXPECT_TRUE(fin.Timons().empty());
    EXPECT_TRUE(fin.InitialDataFiltered().empty());
    EXPECT_EQ(fin.MoneyIndex(), -1);
    EXPECT_EQ(fin.HeaderData().HeaderTop, -1);
    EXPECT_FALSE(fin.IsMoneyUsed());
    EXPECT_FALSE(fin.IsTimeUsed());
    EXPECT_EQ(fin.Cols(), 0);
    EXPECT_EQ(fin.Rows(), 0);
    EXPECT_EQ(fin.BasePeriod(), nullptr);
    EXPECT_EQ(fin.CurPeriod(), nullptr);
    EXPECT_FALSE(fin.OnShowSettings);
    EXPECT_FALSE(fin.OnExcel);
    EXPECT_EQ(fin.GetIniFile(), nullptr);
    EXPECT_EQ(&fin.UserLink(), &DefaultKernelUserLink());
}

TEST(Finance, DefaultUserLinkIsSilentAndCancels)
{
    TKernelUserLink& link = DefaultKernelUserLink();
    link.BeginBusy(nullptr);
    link.EndBusy(nullptr);
    link.ShowFileCannotBeOpened(QStringLiteral("The file holds no table: it is empty."));
    EXPECT_EQ(link.AskDataError(QStringLiteral("bad"), QStringLiteral("2"), QStringLiteral("A")),
              erCancel);
}

TEST_F(ModelFixture, NewRecordBelongsToAllAndTimons)
{
    TTimon* record = Fin.NewRecord();
    EXPECT_EQ(record->Filter, 1);
    EXPECT_EQ(record->Period, ptDefault);
    EXPECT_EQ(Fin.All()->Timons, std::vector<TTimon*>{record});
    EXPECT_EQ(Fin.Timons(), std::vector<TTimon*>{record});
    Fin.All()->RecalculatePeriods();
    EXPECT_EQ(Fin.All()->Count, 1);
    EXPECT_EQ(Fin.All()->Name, QStringLiteral("All"));
}

// Without a loaded column: the table, the range and the records.
TEST_F(ModelFixture, ClearKeepsOrDropsTheTable)
{
    for (bool clearInitialData : {false, true}) {
        Fin.InitialData.Reset({QStringLiteral("Region")}, 1);
        Fin.InitialData.SetCell(Fin.InitialData.AppendRow(), 0, QStringLiteral("North"));
        THeaderData range;
        range.HeaderTop = 2;
        range.WidthLeft = 3;
        range.WidthRight = 9;
        Fin.SetHeaderData(range);
        AddRecord(1, 10);
        Fin.All()->RecalculatePeriods();

        Fin.Clear(clearInitialData);

        EXPECT_TRUE(Fin.All()->Timons.empty());
        EXPECT_EQ(Fin.All()->Count, 0);
        EXPECT_EQ(Fin.All()->Sum, 0);
        EXPECT_TRUE(Fin.Timons().empty());
        ASSERT_EQ(Fin.Filters().size(), 1u);
        EXPECT_EQ(Fin.InitialData.RowCount(), clearInitialData ? 0 : 2);
        EXPECT_EQ(Fin.HeaderData().HeaderTop, clearInitialData ? -1 : 2);
        EXPECT_EQ(Fin.HeaderData().WidthLeft, 3);
        EXPECT_EQ(Fin.HeaderData().WidthRight, 9);
    }
}

}  // namespace
