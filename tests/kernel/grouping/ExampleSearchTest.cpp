// The search on the example register the build writes: the date column's clusters overlap
// (a day lies in its week, month and year), and a search result holds each record once.
#include "Cluster.h"
#include "Conversions.h"
#include "FixedToday.h"
#include "LoadFixture.h"
#include "Parameter.h"

#include <QDate>

#include <algorithm>
#include <set>

namespace {

class ExampleSearch : public LoadFixture {
protected:
    void SetUp() override
    {
        Choose("Date", "Amount", {"Date", "Region"});
        ASSERT_TRUE(Fin.LoadFromFile(QStringLiteral(TAVRISOL_EXAMPLES_DIR "/en/Sales.csv"), nullptr));
        ASSERT_GT(Fin.All()->Count, 100);
    }

    // The records of the column's clusters whose names hold AText, each once.
    static std::set<const TTimon*> RecordsMatching(const TParameter& AColumn, const QString& AText)
    {
        std::set<const TTimon*> records;
        for (const TCluster* cluster : AColumn.ClustersInitial)
            if (cluster->Name.toLower().contains(AText.toLower()))
                records.insert(cluster->Timons.begin(), cluster->Timons.end());
        return records;
    }

    // The search result holds exactly ARecords, each once and in time order, and counts and
    // sums those of them that pass the filters, as a filter it passes exactly those.
    void ExpectResultHolds(TCluster& AFound, const std::set<const TTimon*>& ARecords)
    {
        const std::set<const TTimon*> held(AFound.Timons.begin(), AFound.Timons.end());
        EXPECT_EQ(AFound.Timons.size(), held.size()) << "a record listed twice";
        EXPECT_EQ(held, ARecords);
        EXPECT_TRUE(std::is_sorted(AFound.Timons.begin(), AFound.Timons.end(),
                                   [](const TTimon* a, const TTimon* b) { return a->Time < b->Time; }));
        const int level = int(Fin.Filters().size());
        int passing = 0;
        long double sum = 0;
        for (const TTimon* record : Fin.All()->Timons)
            if (ARecords.count(record) && record->Filter >= level) {
                ++passing;
                sum += record->Money;
            }
        EXPECT_EQ(AFound.Count, passing);
        EXPECT_EQ(AFound.Sum, sum);

        const std::vector<int> before = FilterLevels();
        Fin.AddFilter(&AFound);
        EXPECT_EQ(Fin.InitialDataFiltered().size(), std::size_t(passing));
        EXPECT_EQ(Fin.All()->Count, passing);
        Fin.DeleteFiltersFrom(int(Fin.Filters().size()) - 1);
        EXPECT_EQ(FilterLevels(), before);
    }

    std::vector<int> FilterLevels() const
    {
        std::vector<int> levels;
        for (const TTimon* record : Fin.All()->Timons)
            levels.push_back(record->Filter);
        return levels;
    }

    // Names read "Last day", "Last week", … whatever day the examples were written.
    TFixedToday FarFuture{QDate(2200, 1, 1)};
};

TEST_F(ExampleSearch, ADateSearchHoldsEachRecordOnce)
{
    TParameter* date = Column("Date");
    // "las" takes the last day, week, month and year, which nest; "a" takes All as well.
    for (const QString text : {"las", "a", "period"}) {
        SCOPED_TRACE(text.toStdString());
        const std::set<const TTimon*> expected = RecordsMatching(*date, text);
        TCluster* found = Fin.SetSearchCluster(text, date);
        ASSERT_NE(found, nullptr);
        EXPECT_LE(found->Count, Fin.All()->Count);
        ExpectResultHolds(*found, expected);
        Fin.SetSearchCluster(QString(), nullptr);
    }
    const TCluster* year = *std::find_if(date->ClustersInitial.begin(), date->ClustersInitial.end(),
                                         [](const TCluster* c) { return c->Name.startsWith("Last year"); });
    const TCluster* found = Fin.SetSearchCluster("las", date);
    EXPECT_EQ(found->Count, year->Count);
    EXPECT_EQ(found->Sum, year->Sum);
}

// A period of the user's own, as the window makes it, applied as a filter beside a search
// of the time clusters it overlaps.
TEST_F(ExampleSearch, ADateSearchUnderACustomPeriodCountsEachRecordOnce)
{
    TParameter* date = Column("Date");
    const TDateTime last = Fin.All()->Timons.back()->Time;
    const TDate from = IncMonth(last, -2);
    auto custom = std::make_unique<TCluster>(&Fin);
    for (TTimon* record : Fin.All()->Timons)
        if (DateInRangeByDay(record->Time, from, last))
            custom->Timons.push_back(record);
    custom->Name = DateToStr(from, Fin.Format()) + " - " + DateToStr(last, Fin.Format());
    custom->Parameter = date;
    TCluster* period = date->AdoptCluster(std::move(custom));
    date->Clusters.push_back(period);
    period->RecalculatePeriods();
    Fin.AddFilter(period);

    TCluster* found = Fin.SetSearchCluster("las", nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parameter, date);
    EXPECT_LE(found->Count, period->Count);
    ExpectResultHolds(*found, RecordsMatching(*date, "las"));
}

// The clusters of a text column share no record: the result is their records together.
TEST_F(ExampleSearch, ATextSearchHoldsTheRecordsOfEveryMatchingCluster)
{
    TParameter* region = Column("Region");
    std::size_t listed = 0;
    for (const TCluster* cluster : region->ClustersInitial)
        if (cluster->Name.toLower().contains("th"))
            listed += cluster->Timons.size();
    TCluster* found = Fin.SetSearchCluster("th", region);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Timons.size(), listed);
    ExpectResultHolds(*found, RecordsMatching(*region, "th"));
}

}  // namespace
