#include "ChildProcess.h"
#include "DataSet.h"
#include "DataSetTable.h"
#include "LoadRefusal.h"
#include "LoadFixture.h"
#include "OpenDataSet.h"
#include "ParallelRun.h"
#include "QueryReading.h"
#include "SqliteFile.h"

#include <QTemporaryDir>

#include <functional>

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

    QString Connection() const { return QStringLiteral("Provider=SQLite;Data Source=") + FFile; }
    std::unique_ptr<TDataSet> Query(const QString& ASql) { return OpenDataSet(Connection(), ASql, Fin.Format()); }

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

// A query read on a thread of its own gives the table the data set gives, or its error.
TEST_F(LoadFromDataSet, AQueryReadOnItsOwnThreadLoadsAsItsDataSetDoes)
{
    Choose("Day", "Amount", {"Day", "Region", "Note"});
    const QString sql = QStringLiteral("SELECT * FROM Sales ORDER BY Day");
    ASSERT_TRUE(Fin.LoadFromDataSet(*Query(sql), nullptr, true));
    const TStringTable expected = Fin.InitialData;
    TQueryReading query(Connection(), sql, Fin.Format());
    ASSERT_TRUE(query.Wait(60'000));
    EXPECT_FALSE(query.IsStopped());
    ASSERT_TRUE(Fin.LoadFromQuery(query, nullptr, true));
    ASSERT_EQ(Fin.InitialData.RowCount(), expected.RowCount());
    EXPECT_EQ(Fin.InitialData.Header(), expected.Header());
    for (int row = 1; row < expected.RowCount(); ++row)
        for (int col = 0; col < expected.Width(); ++col)
            EXPECT_EQ(Fin.InitialData.Cell(row, col), expected.Cell(row, col)) << row << ", " << col;
    EXPECT_EQ(Fin.Timons().size(), 3u);

    TQueryReading failing(Connection(), QStringLiteral("SELECT * FROM Orders"), Fin.Format());
    try {
        Fin.LoadFromQuery(failing, nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const DataAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("no such table: Orders"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
}

// A query that never yields a record ends when stopped, also by the end of its reading.
TEST_F(LoadFromDataSet, AStopEndsAQueryThatNeverEnds)
{
    const QString endless = QStringLiteral(
        "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x FROM r WHERE x < 0");
    TQueryReading query(Connection(), endless, Fin.Format());
    EXPECT_FALSE(query.HasEnded());
    query.Stop();
    ASSERT_TRUE(query.Wait(60'000));
    EXPECT_TRUE(query.IsStopped());
    { TQueryReading dropped(Connection(), endless, Fin.Format()); }
}

TEST_F(LoadFromDataSet, AQueryWithoutRecordsIsRefusedByTheBuild)
{
    Choose("", "", {"Region"});
    auto data = Query(QStringLiteral("SELECT Region FROM Sales WHERE Amount > 1e9"));
    EXPECT_FALSE(Fin.LoadFromDataSet(*data, nullptr, true));
    EXPECT_EQ(Fin.InitialData.RowCount(), 1);
    EXPECT_EQ(SettingsShown, 0);
}

// Records made on the fly: each value's text from its record and field; it fails when asked
// for the record AFailAt.
class GeneratedDataSet : public TDataSet {
public:
    using TText = std::function<QString(int ARecord, int AField)>;
    GeneratedDataSet(int ARecords, int AFields, TText AText, int AFailAt = -1)
        : FRecords(ARecords), FFields(AFields), FText(std::move(AText)), FFailAt(AFailAt)
    {
    }
    int FieldCount() const override { return FFields; }
    QString FieldName(int AField) const override { return QStringLiteral("F%1").arg(AField); }
    QString FieldText(int AField) const override { return FText(FPosition, AField); }
    void First() override { FPosition = 0; }
    bool Eof() const override { return FPosition >= FRecords; }
    void Next() override
    {
        if (++FPosition == FFailAt)
            throw DataAccessError("the connection broke");
    }

private:
    int FRecords;
    int FFields;
    TText FText;
    int FFailAt;
    int FPosition = 0;
};

QString Same(int, int)
{
    return QStringLiteral("x");
}

// Batches read while others are interned on several threads give the table that one value
// after the other gives: the same texts, and ids in the order of first appearance.
TEST_F(LoadFromDataSet, TheTableIsTheOneReadValueByValueWhateverTheThreads)
{
    const auto text = [](int ARecord, int AField) {
        switch (AField) {
        case 0: return QStringLiteral("Region %1").arg(ARecord * 7 % 13);
        case 1: return ARecord % 5 == 0 ? QString() : QStringLiteral("Kraków %1").arg(ARecord % 300);
        default: return QStringLiteral("Order %1").arg(ARecord);
        }
    };
    constexpr int records = 300'000;
    TStringTable expected;
    expected.Reset({"F0", "F1", "F2"}, 3);
    for (int record = 0; record < records; ++record) {
        const int row = expected.AppendRow();
        for (int field = 0; field < 3; ++field)
            expected.SetCell(row, field, text(record, field));
    }
    for (const unsigned threads : {1u, 8u}) {
        SetParallelThreadLimit(threads);
        GeneratedDataSet data(records, 3, text);
        TStringTable table;
        ReadDataSetTable(data, Fin.Format(), table);
        ASSERT_EQ(table.RowCount(), records + 1);
        EXPECT_EQ(table.Header(), expected.Header());
        EXPECT_EQ(table.PoolSize(), expected.PoolSize());
        for (int row = 1; row <= records; ++row) {
            for (int field = 0; field < 3; ++field) {
                ASSERT_EQ(table.CellId(row, field), expected.CellId(row, field)) << "row " << row << " with " << threads;
                ASSERT_EQ(table.Cell(row, field), expected.Cell(row, field)) << "row " << row << " with " << threads;
            }
        }
    }
    SetParallelThreadLimit(8);
}

TEST_F(LoadFromDataSet, AFailingReadEndsTheLoadWithItsErrorAndAnEmptyTable)
{
    GeneratedDataSet data(1'000'000, 2, Same, 700'000);
    try {
        Fin.LoadFromDataSet(data, nullptr, true);
        FAIL() << "no error";
    } catch (const DataAccessError& e) {
        EXPECT_STREQ(e.what(), "the connection broke");
    }
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
}

// A query of more distinct texts than the child's memory holds ends with a message instead of
// an exception.
TEST_F(LoadFromDataSet, RunningOutOfMemoryEndsTheLoadWithAMessage)
{
    if (!OutOfMemoryThrows)
        GTEST_SKIP() << "the allocator ends the process when memory runs out";
    GeneratedDataSet data(2'000'000, 1, [](int ARecord, int) { return QString::number(ARecord).repeated(40); });
    const int answer = RunInChild(AddressSpaceInUse() + (256 << 20), [&] {
        TScriptedUserLink user;
        Fin.SetUserLink(&user);
        const bool loaded = Fin.LoadFromDataSet(data, nullptr, true);
        const bool told = user.FileCannotBeOpenedReasons == std::vector<QString>{NotEnoughMemoryReason()};
        return !loaded && told && Fin.InitialData.RowCount() == 0 ? 0 : 1;
    });
    EXPECT_EQ(answer, 0);
}

// Either side of a million rows with the header every record is stored.
TEST_F(LoadFromDataSet, EveryRecordIsStoredAroundTheFirstCapacity)
{
    for (const int records : {999'999, 1'000'000}) {
        GeneratedDataSet data(records, 1, Same);
        Fin.LoadFromDataSet(data, nullptr, true);
        EXPECT_EQ(Fin.InitialData.RowCount(), records + 1);
        EXPECT_EQ(Fin.InitialData.Cell(records, 0), QStringLiteral("x"));
    }
}

TEST_F(LoadFromDataSet, MoreRecordsThanTheTableHoldsAreRefusedNotCut)
{
    GeneratedDataSet data(10'000'000, 1, Same);
    try {
        Fin.LoadFromDataSet(data, nullptr, true);
        FAIL() << "no error";
    } catch (const DataAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 9,999,999 records"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Fin.InitialData.RowCount(), 0);
}

}  // namespace
