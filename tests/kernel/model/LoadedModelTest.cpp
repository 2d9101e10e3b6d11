#include "ModelFixture.h"

#include "Cluster.h"
#include "Parameter.h"

#include <QStringList>

#include <algorithm>

namespace {

// A small sales table loaded through the kernel's own loader: dates (last 15 March 2024),
// regions and amounts; the Options dialog is answered by choosing all three roles.
class LoadedModelTest : public ModelFixture {
protected:
    LoadedModelTest()
    {
        const QList<QStringList> rows = {
            {"3/1/2024", "North", "10"},  {"3/2/2024", "South", "20"},
            {"2/1/2024", "North", "5"},   {"2/2/2024", "South", "7"},
            {"3/15/2024", "North", "100"}, {"1/10/2024", "", "1"},
        };
        Fin.InitialData.Reset({"Date", "Region", "Amount"}, 3);
        for (const QStringList& cells : rows) {
            const int row = Fin.InitialData.AppendRow();
            for (int k = 0; k < cells.size(); ++k)
                Fin.InitialData.SetCell(row, k, cells[k]);
        }
        Fin.OnShowSettings = [](TFinance* AKernel) {
            const auto& columns = AKernel->ParametersInitial();
            AKernel->SetParameterTime(columns[0].get());
            columns[0]->ParameterType = ptDate;
            AKernel->SetParameterMoney(columns[2].get());
            columns[2]->ParameterType = ptSum;
            AKernel->SetMoneyIndex(-1);
            AKernel->Parameters() = {columns[0].get(), columns[1].get()};
            return true;
        };
    }

    void Load() { ASSERT_TRUE(Fin.LoadFromArray(nullptr, true)); }

    TParameter& Region() const { return *Fin.ParametersInitial()[1]; }

    TCluster& RegionCluster(const QString& AName) const
    {
        const auto& list = Region().ClustersInitial;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const TCluster* c) { return c->Name == AName; });
        EXPECT_NE(it, list.end()) << AName.toStdString();
        return **it;
    }
};

TEST_F(LoadedModelTest, StatisticsOfALoadedModel)
{
    Load();
    TCluster& north = RegionCluster("North");
    TCluster& south = RegionCluster("South");
    EXPECT_EQ(RegionCluster("Empty value").Count, 1);
    EXPECT_EQ(Region().FEmptyCluster, &RegionCluster("Empty value"));
    EXPECT_EQ(north.Count, 3);
    EXPECT_EQ(north.Sum, 115);
    EXPECT_EQ(north.RateValueAsStrByRateType(rtTrendSumComb, false),
              QStringLiteral("+$105.00 (+∞)"));
    EXPECT_EQ(south.RateValueAsStrByRateType(rtTrendSumComb, false),
              QStringLiteral("+$13.00 (+185.7%)"));
    // Sub-period shares are relative to the kernel's period clusters.
    EXPECT_EQ(north.BasePeriod()->RateValueAsStrByRateType(rtShareSum, false),
              QStringLiteral("41.7%"));
    EXPECT_EQ(north.CurrentPeriod()->RateValueAsStrByRateType(rtShareCount, false),
              QStringLiteral("66.7%"));
    EXPECT_EQ(Fin.All()->RateValueAsStrByRateType(rtDates, false),
              QStringLiteral("1/10/2024 - 3/15/2024"));

    ASSERT_NE(Fin.CurPeriod(), nullptr);
    EXPECT_EQ(Fin.CurPeriod()->Name, QStringLiteral("Current period 3/1/2024-3/15/2024"));
    EXPECT_EQ(Fin.CurPeriod()->RateValueAsStrByRateType(rtTrendSumComb, false), QString());
    EXPECT_EQ(Fin.BasePeriod()->RateValueAsStrByRateType(rtTrendSumComb, true), QString());
    EXPECT_EQ(Fin.CurPeriod()->RateValueAsStrByRateType(rtTrendCountComb, false),
              QStringLiteral("+3 (+∞)"));
}

TEST_F(LoadedModelTest, NamesCountsAndSumsUnderAFilter)
{
    Load();
    Fin.AddFilter(&RegionCluster("North"));
    EXPECT_EQ(Fin.All()->Count, 3);
    EXPECT_EQ(Fin.All()->Sum, 115);
    EXPECT_EQ(RegionCluster("South").Count, 0);
    EXPECT_EQ(RegionCluster("South").Sum, 0);
    EXPECT_EQ(RegionCluster("South").BasePeriod()->Count, 0);
    EXPECT_EQ(RegionCluster("North").RateValueAsStrByRateType(rtShareSum, false),
              QStringLiteral("100.0%"));
    EXPECT_EQ(Fin.CurPeriod()->Count, 2);
    EXPECT_EQ(Fin.CurPeriod()->Sum, 110);
    EXPECT_EQ(Fin.InitialDataFiltered(), (std::vector<int>{1, 3, 5}));

    Fin.DeleteFiltersFrom(1);
    EXPECT_EQ(Fin.All()->Count, 6);
    EXPECT_EQ(RegionCluster("South").Sum, 27);
}

TEST_F(LoadedModelTest, ClearKeepingTheTableKeepsTheColumns)
{
    Load();
    Fin.Clear(false);
    EXPECT_EQ(Fin.InitialData.RowCount(), 7);
    ASSERT_EQ(Fin.ParametersInitial().size(), 3u);
    EXPECT_EQ(Fin.Parameters().size(), 2u);
    EXPECT_EQ(Region().Name, QStringLiteral("Region"));
    EXPECT_EQ(Region().IndexInDataSet, 1);
    EXPECT_EQ(Fin.ParametersInitial()[0]->ParameterType, ptDate);
    for (const auto& column : Fin.ParametersInitial()) {
        EXPECT_TRUE(column->ClustersInitial.empty());
        EXPECT_TRUE(column->FValues.empty());
    }
    EXPECT_TRUE(Fin.All()->Timons.empty());
    EXPECT_TRUE(Fin.Timons().empty());
    EXPECT_EQ(Fin.CurPeriod(), nullptr);
    EXPECT_TRUE(Fin.IsTimeUsed());

    // The same kernel loads again without asking.
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, false));
    EXPECT_EQ(RegionCluster("North").Count, 3);
}

TEST_F(LoadedModelTest, ClearWithTheTableLeavesAnEmptyModel)
{
    Load();
    Fin.Clear(true);
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
    EXPECT_TRUE(Fin.ParametersInitial().empty());
    EXPECT_TRUE(Fin.Parameters().empty());
    EXPECT_TRUE(Fin.ParametersTimePossible().empty());
    EXPECT_TRUE(Fin.ParametersBasePossible().empty());
    EXPECT_FALSE(Fin.IsTimeUsed());
    EXPECT_FALSE(Fin.IsMoneyUsed());
    EXPECT_EQ(Fin.BasePeriod(), nullptr);
    EXPECT_EQ(Fin.Cols(), 0);
    EXPECT_EQ(Fin.Rows(), 0);
    EXPECT_TRUE(Fin.All()->Timons.empty());
}

// Regions North, South and Northeast, the one used column; a search for "north" in force.
std::unique_ptr<TFinance> RegionsWithASearch()
{
    auto fin = std::make_unique<TFinance>();
    fin->SetFormat(TestFormats::UnitedStates());
    fin->InitialData.Reset({"Region", "Amount"}, 2);
    for (const char* region : {"North", "South", "Northeast"})
        fin->InitialData.SetCell(fin->InitialData.AppendRow(), 0, QString::fromUtf8(region));
    fin->OnShowSettings = [](TFinance* AKernel) {
        AKernel->Parameters() = {AKernel->ParametersInitial()[0].get()};
        return true;
    };
    EXPECT_TRUE(fin->LoadFromArray(nullptr, true));
    EXPECT_NE(fin->SetSearchCluster(QStringLiteral("north"), fin->Parameters().at(0)), nullptr);
    return fin;
}

TEST(LoadedModel, SearchResultHandedToAColumnIsFreedOnce)
{
    auto fin = RegionsWithASearch();
    TParameter* region = fin->Parameters()[0];
    TCluster* search = fin->SearchCluster();
    EXPECT_EQ(search->Parameter, region);
    EXPECT_NE(std::find(region->ClustersInitial.begin(), region->ClustersInitial.end(), search),
              region->ClustersInitial.end());
    fin.reset();  // a double free would abort here
}

TEST(LoadedModel, ClearingTheTableLeavesNoClusterNamingAFreedColumn)
{
    auto fin = RegionsWithASearch();
    fin->Clear(true);
    EXPECT_EQ(fin->All()->Parameter, nullptr);
    EXPECT_EQ(fin->SearchCluster()->Parameter, nullptr);
    // A new load drops the search result, which must not reach for the freed column.
    fin->InitialData.Reset({"Region"}, 1);
    fin->InitialData.SetCell(fin->InitialData.AppendRow(), 0, QStringLiteral("West"));
    ASSERT_TRUE(fin->LoadFromArray(nullptr, true));
    EXPECT_EQ(fin->All()->Count, 1);
}

}  // namespace
