#include "ChildProcess.h"
#include "DataSet.h"
#include "LoadRefusal.h"
#include "LoadFixture.h"
#include "SqlDataSet.h"
#include "SqliteFile.h"

#include <QTemporaryDir>

namespace {

// A real SQLite database written by the test.
class LoadFromDataSet : public LoadFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("Sales.sqlite"));
        WriteSqliteFile(FFile, {
            "CREATE TABLE Sales (Day DATE, Amount REAL, Region TEXT, Note TEXT)",
            "INSERT INTO Sales VALUES ('2024-01-05', 10.5, 'North', 'He said \"hi\"')",
            "INSERT INTO Sales VALUES ('2024-01-06', 1200.25, 'north', NULL)",
            "INSERT INTO Sales VALUES ('2024-01-07', -3, 'South', 'x')"});
    }

    std::unique_ptr<SqlDataSet> Query(const QString& ASql)
    {
        return std::make_unique<SqlDataSet>(QStringLiteral("Provider=SQLite;Data Source=") + FFile, ASql,
                                            Fin.Format());
    }

    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(LoadFromDataSet, CopiesFieldNamesAndValuesAndBuildsTheModel)
{
    Fin.InitialData.Reset({"stale"}, 1);
    Choose("Day", "Amount", {"Day", "Region", "Note"});
    auto data = Query(QStringLiteral("SELECT * FROM Sales ORDER BY Day"));
    ASSERT_TRUE(Fin.LoadFromDataSet(*data, nullptr, true));
    EXPECT_TRUE(data->Eof()) << "the data set is left at its end";
    ASSERT_EQ(Fin.InitialData.RowCount(), 4);
    EXPECT_EQ(Fin.InitialData.Header(), QStringList({"Day", "Amount", "Region", "Note"}));
    EXPECT_EQ(Fin.InitialData.Cell(1, 0), QStringLiteral("1/5/2024"));
    EXPECT_EQ(Fin.InitialData.Cell(2, 1), QStringLiteral("1200.25"));
    EXPECT_EQ(Fin.InitialData.Cell(1, 3), QStringLiteral("He said \"hi\""));
    EXPECT_EQ(Fin.InitialData.Cell(2, 3), QString());
    EXPECT_EQ(Fin.Timons().size(), 3u);
    EXPECT_DOUBLE_EQ(double(Fin.All()->Sum), 10.5 + 1200.25 - 3);
    EXPECT_EQ(RowsByCluster(*Column("Region")), (std::map<QString, int>{{"North", 2}, {"South", 1}}));
    EXPECT_TRUE(Fin.FileName().isEmpty());
}

TEST_F(LoadFromDataSet, AQueryWithoutRecordsIsRefusedByTheBuild)
{
    Choose("", "", {"Region"});
    auto data = Query(QStringLiteral("SELECT Region FROM Sales WHERE Amount > 1e9"));
    EXPECT_FALSE(Fin.LoadFromDataSet(*data, nullptr, true));
    EXPECT_EQ(Fin.InitialData.RowCount(), 1);
    EXPECT_EQ(SettingsShown, 0);
}

// Records made on the fly, one field each.
class CountingDataSet : public TDataSet {
public:
    explicit CountingDataSet(int ARecords) : FRecords(ARecords) {}
    int FieldCount() const override { return 1; }
    QString FieldName(int) const override { return QStringLiteral("N"); }
    QString FieldText(int) const override { return QStringLiteral("x"); }
    void First() override { FPosition = 0; }
    bool Eof() const override { return FPosition >= FRecords; }
    void Next() override { ++FPosition; }

private:
    int FRecords;
    int FPosition = 0;
};

// Either side of the first capacity (a million rows with the header) every record is stored.
// The table's first capacity of a million rows over 200 fields needs more memory than the
// child is given: the load ends with a message instead of an exception.
TEST_F(LoadFromDataSet, RunningOutOfMemoryEndsTheLoadWithAMessage)
{
    QString columns;
    for (int k = 0; k < 200; ++k)
        columns += QStringLiteral("%1 Region AS R%2").arg(k ? ", " : "").arg(k);
    auto data = Query("SELECT " + columns + " FROM Sales");
    const int answer = RunInChild(AddressSpaceInUse() + (256 << 20), [&] {
        TScriptedUserLink user;
        Fin.SetUserLink(&user);
        const bool loaded = Fin.LoadFromDataSet(*data, nullptr, true);
        const bool told = user.FileCannotBeOpenedReasons == std::vector<QString>{NotEnoughMemoryReason()};
        return !loaded && told && Fin.InitialData.RowCount() == 0 ? 0 : 1;
    });
    EXPECT_EQ(answer, 0);
}

TEST_F(LoadFromDataSet, EveryRecordIsStoredAroundTheFirstCapacity)
{
    for (const int records : {999'999, 1'000'000}) {
        CountingDataSet data(records);
        Fin.LoadFromDataSet(data, nullptr, true);
        EXPECT_EQ(Fin.InitialData.RowCount(), records + 1);
        EXPECT_EQ(Fin.InitialData.Cell(records, 0), QStringLiteral("x"));
    }
}

TEST_F(LoadFromDataSet, MoreRecordsThanTheTableHoldsAreRefusedNotCut)
{
    CountingDataSet data(10'000'000);
    try {
        Fin.LoadFromDataSet(data, nullptr, true);
        FAIL() << "no error";
    } catch (const DataAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 9,999,999 records"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
}

}  // namespace
