/*
 * Tests TFinance::LoadFromArray, which turns the string table in InitialData into one parameter
 * per column, records (Timons) and value clusters, and asks the user link about cells it cannot
 * read. Most tests go through LoadFixture: SetTable fills the table, Choose installs an
 * OnShowSettings callback that plays the Options dialog, and then the load runs. The second
 * argument is true for a first load, which shows the settings. A reload with false keeps the
 * chosen columns and does not call the callback again. Tests that need their own scripted answers
 * build a fresh TScriptedKernel for each case.
 */
#include "LoadFixture.h"

#include "pvConstants.h"

#include <QObject>

#include <stdexcept>

namespace {

// NoValueCell marks a cell that holds no value at all, unlike an empty text. A row whose key, date
// and amount are all NV continues the record before it.
const QString NV = NoValueCell;

}  // namespace

using LoadFromArray = LoadFixture;

// The table has a single data row, and only a two-digit month, a dot and a four-digit year make
// the column a time column. The first record is then dated the first day of that month. "13.2024"
// has no such month, "3.2024" has one digit, and "03/2024" uses the wrong separator.
TEST_F(LoadFromArray, TypeProbeOnOneDataRowFindsOnlyMonthTexts)
{
    const struct {
        QString cell;
        bool isTime;
        TDateTime firstDate;
    } cases[] = {
        {"03.2024", true, EncodeDate(2024, 3, 1)},
        {"12.1999", true, EncodeDate(1999, 12, 1)},
        {"15.03.2024", false, 0},  // a full date needs a second data row
        {"13.2024", false, 0},
        {"3.2024", false, 0},
        {"03/2024", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        TFinance fin;
        fin.SetUserLink(&User);
        // The German format reads "10,5" as a number, which makes Amount the only candidate in
        // ParametersBasePossible.
        fin.SetFormat(TestFormats::Germany());
        fin.InitialData.Reset({"Month", "Amount", "Region"}, 3);
        const int row = fin.InitialData.AppendRow();
        fin.InitialData.SetCell(row, 0, c.cell);
        fin.InitialData.SetCell(row, 1, u"10,5");
        fin.InitialData.SetCell(row, 2, u"North");
        // This callback accepts the settings with every column used.
        fin.OnShowSettings = [](TFinance* AKernel) {
            for (const auto& parameter : AKernel->ParametersInitial())
                AKernel->Parameters().push_back(parameter.get());
            return true;
        };
        ASSERT_TRUE(fin.LoadFromArray(nullptr, true));
        const TParameter* month = fin.ParametersInitial()[0].get();
        EXPECT_EQ(fin.ParameterTime() == month, c.isTime);
        EXPECT_EQ(month->IsMonths, c.isTime);
        EXPECT_EQ(fin.ParametersTimePossible().size(), c.isTime ? 1u : 0u);
        ASSERT_EQ(fin.ParametersBasePossible().size(), 1u);
        EXPECT_EQ(fin.ParametersBasePossible()[0]->Name, "Amount");
        ASSERT_EQ(fin.All()->Timons.size(), 1u);
        EXPECT_EQ(fin.All()->Timons[0]->Time, c.firstDate);
    }
}

TEST_F(LoadFromArray, HeadersAreMadeOneLineAndUnique)
{
    // Each line break becomes one space: "Sales\nAmount" becomes "Sales Amount", and "Net\r\nSum"
    // gets two spaces, one for each of \r and \n. Repeats are counted ignoring case, so "REGION"
    // gets <2> and "region" gets <3>. The literal "Sales Amount" collides with the cleaned third
    // header and gets <2>.
    SetTable({{"Region", "REGION", "Sales\nAmount", "region", "Net\r\nSum", "Sales Amount"},
              {"a", "b", "c", "d", "e", "f"}});
    Choose("", "", {"Region"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    const QStringList expected = {"Region", "REGION <2>",   "Sales Amount",
                                  "region <3>", "Net  Sum", "Sales Amount <2>"};
    EXPECT_EQ(Fin.InitialData.Header(), expected);
    ASSERT_EQ(Fin.ParametersInitial().size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Fin.ParametersInitial()[k]->Name, expected[k]);
        // Renaming keeps each parameter tied to its original column position.
        EXPECT_EQ(Fin.ParametersInitial()[k]->IndexInDataSet, k);
    }
}

TEST_F(LoadFromArray, FirstDateColumnBecomesTheTimeColumn)
{
    // Note has "soon" in one row, so it is no date candidate. Shipped and Ordered are both dates
    // and are listed in column order.
    SetTable({{"Name", "Amount", "Shipped", "Ordered", "Note"},
              {"x", "10.5", "3/1/2024", "2/28/2024", "3/1/2024"},
              {"y", "4", "3/2/2024", "2/29/2024", "soon"}});
    Choose("Shipped", "Amount", {"Shipped", "Name"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    ASSERT_EQ(Fin.ParametersTimePossible().size(), 2u);
    EXPECT_EQ(Fin.ParametersTimePossible()[0]->Name, "Shipped");
    EXPECT_EQ(Fin.ParametersTimePossible()[1]->Name, "Ordered");
    ASSERT_EQ(Fin.ParametersBasePossible().size(), 1u);
    EXPECT_EQ(Fin.ParametersBasePossible()[0]->Name, "Amount");
    EXPECT_TRUE(Column("Amount")->IsNumerical);
    EXPECT_FALSE(Column("Name")->IsNumerical);
    EXPECT_EQ(Column("Shipped")->ParameterType, ptDate);
}

// The first time candidate is already set when the settings are shown. The callback returns false,
// which cancels the load.
TEST_F(LoadFromArray, TheProbeSetsTheFirstTimeCandidateBeforeTheSettingsAreAsked)
{
    SetTable({{"Name", "Shipped", "Ordered"},
              {"x", "3/1/2024", "2/28/2024"},
              {"y", "3/2/2024", "2/29/2024"}});
    Fin.OnShowSettings = [](TFinance* AKernel) {
        EXPECT_EQ(AKernel->ParameterTime()->Name, "Shipped");
        return false;
    };
    EXPECT_FALSE(Fin.LoadFromArray(nullptr, true));
}

TEST_F(LoadFromArray, BadCellsAreAskedAboutWithTheirRowAndColumn)
{
    // In each case, questions holds the message, the row (counting the header as row 1) and the
    // column name. amountsKept lists the Money of every record that survives, in row order.
    const struct {
        const char* name;
        QStringList date;
        QStringList amount;
        std::deque<TDataErrorResult> answers;
        std::vector<TScriptedUserLink::TQuestion> questions;
        std::vector<double> amountsKept;
    } cases[] = {
        {"bad first row",
         {"soon", "3/2/2024"},
         {"1", "2"},
         {erIgnore},
         {{"\"soon\" is not a valid numeric value.", "2", "Date"}},
         {2}},
        {"amount reported before date",
         {"soon", "3/2/2024"},
         {"x", "2"},
         {erIgnore},
         {{"\"x\" is not a valid numeric value.", "2", "Amount"}},
         {2}},
        {"ignore asks again",
         {"3/1/2024", "3/2/2024", "3/3/2024", "3/4/2024"},
         {"1", "", "x", "4"},
         {erIgnore, erIgnore},
         {{"\"\" is not a valid numeric value.", "3", "Amount"},
          {"\"x\" is not a valid numeric value.", "4", "Amount"}},
         {1, 4}},
        {"ignore all asks once",
         {"3/1/2024", "3/2/2024", "3/3/2024", "3/4/2024", "never"},
         {"1", "", "x", "4", "5"},
         {erIgnoreAll},
         {{"\"\" is not a valid numeric value.", "3", "Amount"}},
         {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedKernel kernel(c.answers);
        TFinance& fin = kernel.Fin;
        const TScriptedUserLink& user = kernel.User;
        fin.InitialData.Reset({"Date", "Amount"}, 2);
        for (int i = 0; i < c.date.size(); ++i) {
            const int row = fin.InitialData.AppendRow();
            fin.InitialData.SetCell(row, 0, c.date[i]);
            fin.InitialData.SetCell(row, 1, c.amount[i]);
        }
        // Date is the time column and Amount the money column, and only the time column is used.
        fin.OnShowSettings = [](TFinance* AKernel) {
            AKernel->SetParameterTime(AKernel->ParametersInitial()[0].get());
            AKernel->SetParameterMoney(AKernel->ParametersInitial()[1].get());
            AKernel->Parameters() = {AKernel->ParameterTime()};
            return true;
        };
        ASSERT_TRUE(fin.LoadFromArray(nullptr, true));
        ASSERT_EQ(user.Questions.size(), c.questions.size());
        for (std::size_t i = 0; i < c.questions.size(); ++i) {
            EXPECT_EQ(user.Questions[i].Message, c.questions[i].Message);
            EXPECT_EQ(user.Questions[i].Row, c.questions[i].Row);
            EXPECT_EQ(user.Questions[i].Column, c.questions[i].Column);
        }
        std::vector<double> kept;
        for (const TTimon* record : fin.All()->Timons)
            kept.push_back(record->Money);
        EXPECT_EQ(kept, c.amountsKept);
    }
}

// erIgnoreAll holds for one load only: the reload asks once more about the first bad row and then
// drops the rest. Either way "1" and "2" make two records.
TEST_F(LoadFromArray, IgnoreAllHoldsForOneLoadOnly)
{
    SetTable({{"Amount"}, {"1"}, {"x"}, {"y"}, {"2"}});
    Choose("", "Amount", {"Amount"});
    User.Answers = {erIgnoreAll, erIgnoreAll};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_EQ(User.Questions.size(), 1u);
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, false));
    EXPECT_EQ(User.Questions.size(), 2u);
    EXPECT_EQ(Fin.All()->Timons.size(), 2u);
}

TEST_F(LoadFromArray, AmountsAreRoundedToCentsWithHalvesToEven)
{
    const struct {
        QString text;
        double money;
    } cases[] = {
        {"2.675", 2.68}, {"2.665", 2.66},   {"-2.675", -2.68}, {"0.125", 0.12},
        {"0.135", 0.14}, {"1.005", 1.0},    {"10.499", 10.5},  {"7", 7},
        {"2.6751", 2.68}, {"1e3", 1000},    {"-0.004", 0},
        // Numbers too large to have cents are their own amounts, up to the largest double.
        {"2e306", 2e306}, {"-1.7976931348623157e308", -1.7976931348623157e308},
        {"4503599627370497", 4503599627370497.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Fin.Clear(true) resets the kernel so each case loads from a fresh state.
        Fin.Clear(true);
        SetTable({{"Amount"}, {c.text}});
        Choose("", "Amount", {"Amount"});
        ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
        ASSERT_EQ(Fin.All()->Timons.size(), 1u);
        EXPECT_DOUBLE_EQ(Fin.All()->Timons[0]->Money, c.money);
    }
}

TEST_F(LoadFromArray, DatesKeepTheirTimeOfDay)
{
    // "2:30 PM" gives 14:30 on that day, and a date without a time gives midnight. Hour 25 is
    // unreadable, so that row is asked about as row "4" and ignored.
    SetTable({{"When", "Amount"},
              {"3/15/2024 2:30 PM", "1"},
              {"3/16/2024", "2"},
              {"3/17/2024 25:00", "3"}});
    Choose("When", "", {"When"});
    User.Answers = {erIgnore};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    ASSERT_EQ(Fin.All()->Timons.size(), 2u);
    EXPECT_NEAR(Fin.All()->Timons[0]->Time, EncodeDate(2024, 3, 15) + EncodeTime(14, 30, 0), 1e-9);
    EXPECT_EQ(Fin.All()->Timons[1]->Time, EncodeDate(2024, 3, 16));
    ASSERT_EQ(User.Questions.size(), 1u);
    EXPECT_EQ(User.Questions[0].Row, "4");
}

TEST_F(LoadFromArray, ContinuationRowsAddTheirCellsToTheRecordBefore)
{
    // Counting data rows from 1: "Lost" is row 1 and has no record to continue, so it is dropped.
    // B (row 3) continues A (row 2). East (row 5) continues the rejected C and is dropped with it.
    // The last row (7) continues D (row 6).
    SetTable({{"Key", "Date", "Amount", "Region", "Size"},
              {NV, NV, NV, "Lost", "8"},              // nothing to continue yet
              {"A", "3/1/2024", "10", "North", "5"},
              {NV, NV, NV, "B", "7"},
              {"C", "never", "1", "South", "1"},     // rejected
              {NV, NV, NV, "East", "9"},              // continues the rejected row
              {"D", "3/2/2024", "2", "West", "2"},
              {NV, NV, NV, NV, "3"}});
    Choose("Date", "Amount", {"Date", "Region", "Size"});
    User.Answers = {erIgnore};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));

    ASSERT_EQ(Fin.All()->Timons.size(), 2u);
    TTimon* a = Fin.All()->Timons[0];
    TTimon* d = Fin.All()->Timons[1];
    EXPECT_EQ(a->Money, 10);
    // Each record's Row is the last row it covers: A with B ends at 3, and D with its continuation
    // ends at 7.
    EXPECT_EQ(a->Row, 3);
    EXPECT_EQ(d->Row, 7);
    // Timons() maps each kept data row to its record, and TimonRows() gives those rows' numbers,
    // so both lists have four entries.
    EXPECT_EQ(Fin.Timons(), (std::vector<TTimon*>{a, a, d, d}));
    EXPECT_EQ(Fin.TimonRows(), (std::vector<int>{2, 3, 6, 7}));
    EXPECT_EQ(Fin.Rows(), 4);
    EXPECT_EQ(Fin.InitialDataFiltered(), (std::vector<int>{2, 3, 6, 7}));

    const TParameter* region = Column("Region");
    // The continuation cell "B" makes a Region cluster of its own. The last row has no Region
    // value, so West stays the last cluster made.
    EXPECT_EQ(RowsByCluster(*region),
              (std::map<QString, int>{{"B", 1}, {"North", 1}, {"West", 1}}));
    EXPECT_EQ(region->LastCluster->Name, "West");
    const TParameter* size = Column("Size");
    // The Size numbers come from kept rows only, continuations included. The 8, 1 and 9 from the
    // dropped rows are not there.
    EXPECT_EQ(size->FValues, (std::vector<double>{5, 7, 2, 3}));
    EXPECT_EQ(RowsByCluster(*size),
              (std::map<QString, int>{{"2", 1}, {"3", 1}, {"5", 1}, {"7", 1}}));
    // A column that is not used makes no value clusters.
    EXPECT_TRUE(Column("Key")->ClustersInitial.empty());
}

TEST_F(LoadFromArray, ValueClustersIgnoreLetterCaseAndKeepTheFirstText)
{
    // Rows 1, 2 and 4 share one cluster, named by the first text "north". Case folding also works
    // beyond ASCII ("Ärger", "ärger"), and the empty text forms the SEmptyValue cluster. The sum
    // is 1+…+7 = 28.
    SetTable({{"Region", "Amount"},
              {"north", "1"},
              {"North", "2"},
              {"", "3"},
              {"NORTH", "4"},
              {"south", "5"},
              {"Ärger", "6"},
              {"ärger", "7"}});
    Choose("", "Amount", {"Region"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    const TParameter* region = Column("Region");
    EXPECT_EQ(RowsByCluster(*region),
              (std::map<QString, int>{
                  {"north", 3}, {"south", 1}, {"Ärger", 2}, {SEmptyValue, 1}}));
    EXPECT_EQ(region->ClustersInitial.size(), 4u);
    EXPECT_EQ(Fin.All()->Count, 7);
    EXPECT_DOUBLE_EQ(double(Fin.All()->Sum), 28);
    // All() belongs to the first used column, here Region.
    EXPECT_EQ(Fin.All()->Parameter, region);
}

TEST_F(LoadFromArray, ClustersListTheirRecordsInTimeOrder)
{
    // Data rows 1 to 5 are dated 3/5, 3/1, 3/4, 3/1 and 3/2.
    SetTable({{"Date", "Region", "Size"},
              {"3/5/2024", "North", "1"},
              {"3/1/2024", "north", "2"},
              {"3/4/2024", "South", "2"},
              {"3/1/2024", "North", "1"},
              {"3/2/2024", "North", "2"}});
    Choose("Date", "", {"Date", "Region", "Size"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    const auto rowsOf = [](const TCluster* ACluster) {
        std::vector<int> rows;
        for (const TTimon* record : ACluster->Timons)
            rows.push_back(record->Row);
        return rows;
    };
    const TParameter* region = Column("Region");
    ASSERT_EQ(region->ClustersInitial.size(), 2u);
    const TCluster* north = region->ClustersInitial[0]->Name == "North"
                                ? region->ClustersInitial[0]
                                : region->ClustersInitial[1];
    // North holds rows 1, 2, 4 and 5, listed by date as 2 (3/1), 4 (3/1), 5 (3/2) and 1 (3/5). The
    // two 3/1 rows keep their table order.
    EXPECT_EQ(rowsOf(north), (std::vector<int>{2, 4, 5, 1}));
    EXPECT_EQ(region->LastCluster, north);
    for (const TCluster* cluster : Column("Size")->ClustersInitial) {
        const std::vector<int> expected =
            cluster->Name == "1" ? std::vector<int>{4, 1} : std::vector<int>{2, 5, 3};
        EXPECT_EQ(rowsOf(cluster), expected);
    }
    // FValues stays in table order, not in time order.
    EXPECT_EQ(Column("Size")->FValues, (std::vector<double>{1, 2, 2, 1, 2}));
}

TEST_F(LoadFromArray, ANumericColumnStopsBeingNumericAtItsFirstText)
{
    // An empty cell does not end a numeric column, so Size stays numeric and keeps 1, 2 and 3.
    // Code meets the text "n/a" and keeps no numbers, but every one of its texts becomes a
    // cluster.
    SetTable({{"Size", "Code", "Amount"},
              {"1", "7", "1"},
              {"", "8", "1"},
              {"2", "n/a", "1"},
              {"3", "9", "1"}});
    Choose("", "Amount", {"Size", "Code"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_TRUE(Column("Size")->IsNumerical);
    EXPECT_EQ(Column("Size")->FValues, (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(Column("Code")->IsNumerical);
    EXPECT_TRUE(Column("Code")->FValues.empty());
    EXPECT_EQ(RowsByCluster(*Column("Code")),
              (std::map<QString, int>{{"7", 1}, {"8", 1}, {"9", 1}, {"n/a", 1}}));
}

// Columns that are not used keep none of their numbers but still learn whether they are
// numeric; a reload that uses them collects the numbers. The money column is judged on the
// rows that made records: its rejected amount does not count.
TEST_F(LoadFromArray, AnUnusedColumnKeepsNoNumbersUntilAReloadUsesIt)
{
    // Row 3 has NV for Region and Amount, so it continues the South row. Row 4 has the amount
    // "bad", is asked about and then ignored.
    SetTable({{"Region", "Size", "Code", "Amount"},
              {"North", "1", "7", "10.5"},
              {"South", "2", "n/a", "20"},
              {NV, "3", "8", NV},
              {"East", "4", "9", "bad"}});
    Choose("", "Amount", {"Region"});
    User.Answers = {erIgnore};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_TRUE(Column("Size")->IsNumerical);
    EXPECT_FALSE(Column("Code")->IsNumerical);
    EXPECT_TRUE(Column("Amount")->IsNumerical);
    for (const QString name : {"Size", "Code", "Amount"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Column(name)->FValues.empty());
        EXPECT_TRUE(Column(name)->ClustersInitial.empty());
    }

    // The reload passes false, so these two columns are added to the used list directly instead of
    // through the settings.
    Fin.Parameters().push_back(Column("Size"));
    Fin.Parameters().push_back(Column("Amount"));
    User.Answers = {erIgnore};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, false));
    // Size gets the 3 from the continuation row but not the 4 from the rejected row. Amount gets
    // only the two amounts that were read.
    EXPECT_EQ(Column("Size")->FValues, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Column("Amount")->FValues, (std::vector<double>{10.5, 20}));
    EXPECT_EQ(Column("Size")->ClustersInitial.size(), 3u);
}

// The only number stood in a rejected row: the column is still flagged numeric but has no
// number to group.
TEST_F(LoadFromArray, ANumericColumnWithoutAcceptedNumbersLoads)
{
    // Size's "5" stands in the rejected row. The remaining Size cells are empty or NV, so two
    // records load while no Size cluster holds a record.
    SetTable({{"Amount", "Size"}, {"x", "5"}, {"1", ""}, {"2", NV}});
    Choose("", "Amount", {"Size"});
    User.Answers = {erIgnore};
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_TRUE(Column("Size")->FValues.empty());
    EXPECT_EQ(Fin.All()->Count, 2);
    int rows = 0;
    for (const TCluster* cluster : Column("Size")->ClustersInitial)
        rows += int(cluster->Timons.size());
    EXPECT_EQ(rows, 0);
}

TEST_F(LoadFromArray, TheTimeColumnLeadsTheUsedColumns)
{
    const struct {
        const char* name;
        QString time;
        QStringList used;
        QStringList expected;
    } cases[] = {
        {"exchanged with the first", "Date", {"Region", "Amount", "Kind", "Date"},
         {"Date", "Amount", "Kind", "Region"}},
        {"already first", "Date", {"Date", "Region"}, {"Date", "Region"}},
        {"chosen but not used", "Date", {"Region", "Amount"}, {"Date", "Region", "Amount"}},
        {"no time column", "", {"Kind", "Region"}, {"Kind", "Region"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fin.Clear(true);
        SetTable({{"Region", "Amount", "Date", "Kind"},
                  {"North", "1", "3/1/2024", "a"},
                  {"South", "2", "3/2/2024", "b"}});
        Choose(c.time, "", c.used);
        ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
        EXPECT_EQ(UsedNames(), c.expected);
        EXPECT_EQ(Fin.All()->Parameter, Fin.Parameters().front());
    }
}

// The reload takes the money column set after the first load without showing the settings again,
// so the sum becomes 8 + 15.5 = 23.5.
TEST_F(LoadFromArray, AReloadTakesTheMoneyColumnChosenSinceAndDefaultSwitches)
{
    SetTable({{"Date", "Gross", "Net", "Region"},
              {"3/1/2024", "10", "8", "North"},
              {"3/2/2024", "20", "15.5", "South"}});
    Choose("Date", "Gross", {"Date", "Region"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_EQ(double(Fin.All()->Sum), 30);
    // The first rate's Valid flag is toggled away from what the first load left. The reload must
    // set it back to that value.
    Fin.RatesGrid().FullPivot.Rates[0]->Valid = !Fin.RatesGrid().FullPivot.Rates[0]->Valid;
    const bool defaultSwitch = !Fin.RatesGrid().FullPivot.Rates[0]->Valid;

    Fin.ParameterMoney()->ParameterType = ptString;
    Fin.SetParameterMoney(Column("Net"));
    Column("Net")->ParameterType = ptSum;
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, false));
    EXPECT_EQ(SettingsShown, 1);
    EXPECT_EQ(Fin.ParameterMoney(), Column("Net"));
    EXPECT_DOUBLE_EQ(double(Fin.All()->Sum), 23.5);
    EXPECT_EQ(Fin.All()->Timons[1]->Money, 15.5);
    EXPECT_EQ(Fin.RatesGrid().FullPivot.Rates[0]->Valid, defaultSwitch);
}

// A MoneyIndex set before the load picks Net as money before the settings are shown, so 8 + 2
// gives 10.
TEST_F(LoadFromArray, AMoneyIndexFromTheSourceSetsTheMoneyColumn)
{
    SetTable({{"Region", "Net"}, {"North", "8"}, {"South", "2"}});
    Fin.SetMoneyIndex(1);
    Fin.OnShowSettings = [](TFinance* AKernel) {
        EXPECT_EQ(AKernel->ParameterMoney()->Name, "Net");
        AKernel->Parameters() = {AKernel->ParametersInitial()[0].get()};
        return true;
    };
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    EXPECT_DOUBLE_EQ(double(Fin.All()->Sum), 10);
}

TEST_F(LoadFromArray, AReloadDropsTheFiltersAndTheSearchOfThePreviousBuild)
{
    SetTable({{"Region", "Amount"}, {"North", "1"}, {"South", "2"}, {"North", "4"}});
    Choose("", "Amount", {"Region"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    TParameter* region = Column("Region");
    Fin.AddFilter(region->ClustersInitial[0]);
    // Three filters means All plus the first Region cluster plus the search result.
    TCluster* found = Fin.SetSearchCluster("nor", region);
    ASSERT_NE(found, nullptr);
    Fin.AddFilter(found);
    ASSERT_EQ(Fin.Filters().size(), 3u);

    // The reload leaves only All as a filter, empties the search cluster and clears the column's
    // search flag. It rebuilds the clusters and marks every record and every data row as passing.
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, false));
    EXPECT_EQ(Fin.Filters(), (std::vector<TCluster*>{Fin.All()}));
    EXPECT_EQ(Fin.SearchCluster()->Parameter, nullptr);
    EXPECT_TRUE(Fin.SearchCluster()->Timons.empty());
    EXPECT_FALSE(region->IsSearchFiltered);
    EXPECT_EQ(RowsByCluster(*region), (std::map<QString, int>{{"North", 2}, {"South", 1}}));
    for (const TTimon* record : Fin.All()->Timons)
        EXPECT_EQ(record->Filter, 1);
    EXPECT_EQ(Fin.InitialDataFiltered(), (std::vector<int>{1, 2, 3}));
}

// A text column with many distinct values keeps every row in its clusters, so they add up
// to the whole data, and the columns after it are not disturbed.
TEST_F(LoadFromArray, ManyDistinctTextsKeepEveryRow)
{
    // 150 rows, with the first column cycling through C0…C(distinct−1) and Kind alternating even
    // and odd. The cluster records and Counts of both used columns must each add up to 150.
    const struct {
        const char* name;
        QString header;
        int distinct;
    } cases[] = {
        {"51 distinct texts", "Customer", 51},
        {"many distinct texts", "Customer", 120},
        {"one text under an empty header", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fin.Clear(true);
        Fin.InitialData.Reset({c.header, "Kind", "Amount"}, 3);
        const int rows = 150;
        for (int i = 0; i < rows; ++i) {
            const int row = Fin.InitialData.AppendRow();
            Fin.InitialData.SetCell(row, 0, QStringLiteral("C%1").arg(i % c.distinct));
            Fin.InitialData.SetCell(row, 1, i % 2 ? u"odd" : u"even");
            Fin.InitialData.SetCell(row, 2, u"1");
        }
        Fin.OnShowSettings = [](TFinance* AKernel) {
            AKernel->SetParameterMoney(AKernel->ParametersInitial()[2].get());
            AKernel->ParameterMoney()->ParameterType = ptSum;
            AKernel->Parameters() = {AKernel->ParametersInitial()[0].get(),
                                     AKernel->ParametersInitial()[1].get()};
            return true;
        };
        ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
        for (int k = 0; k < 2; ++k) {
            const TParameter* parameter = Fin.ParametersInitial()[k].get();
            int total = 0;
            int count = 0;
            for (const TCluster* cluster : parameter->ClustersInitial) {
                total += int(cluster->Timons.size());
                count += cluster->Count;
            }
            EXPECT_EQ(total, rows);
            EXPECT_EQ(count, rows);
        }
        EXPECT_EQ(int(Fin.ParametersInitial()[0]->ClustersInitial.size()), c.distinct);
        EXPECT_EQ(RowsByCluster(*Fin.ParametersInitial()[1]),
                  (std::map<QString, int>{{"even", 75}, {"odd", 75}}));
    }
}

// Each case ends the load without records: a table with no data rows, cancelled settings, every
// row rejected, or a cancel at a bad row.
TEST_F(LoadFromArray, RefusesWhatCannotMakeAModel)
{
    const struct {
        const char* name;
        std::vector<QStringList> table;
        bool settings;
        std::deque<TDataErrorResult> answers;
    } cases[] = {
        {"header only", {{"Region", "Amount"}}, true, {}},
        {"settings cancelled", {{"Region", "Amount"}, {"North", "1"}}, false, {}},
        {"no row accepted",
         {{"Region", "Amount"}, {"North", "x"}, {"South", "y"}},
         true,
         {erIgnoreAll}},
        {"cancel at a bad row",
         {{"Region", "Amount"}, {"North", "1"}, {"South", "y"}},
         true,
         {erCancel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fin.Clear(true);
        SetTable(c.table);
        User.Answers = c.answers;
        Choose("", "Amount", {"Region"});
        // This replaces the callback that Choose just installed.
        if (!c.settings)
            Fin.OnShowSettings = [](TFinance*) { return false; };
        EXPECT_FALSE(Fin.LoadFromArray(nullptr, true));
        EXPECT_TRUE(Fin.All()->Timons.empty());
        EXPECT_TRUE(Fin.Timons().empty());
    }
}

TEST_F(LoadFromArray, WithoutSettingsNoUsedColumnRefusesTheLoad)
{
    SetTable({{"Region", "When"}, {"North", "3/1/2024"}, {"South", "3/2/2024"}});
    // No OnShowSettings callback has been set yet, and this load is refused as well.
    EXPECT_FALSE(Fin.LoadFromArray(nullptr, true));
    Choose("", "", {});
    EXPECT_FALSE(Fin.LoadFromArray(nullptr, true));
    // A time column alone is no used column.
    Choose("When", "", {});
    EXPECT_FALSE(Fin.LoadFromArray(nullptr, true));
    EXPECT_TRUE(Fin.All()->Timons.empty());
}

// Busy begins only after the settings are accepted, so cancelling them calls neither begin nor
// end. On every other exit the begin and end calls are paired and go to the form passed in.
TEST_F(LoadFromArray, TheBusyCursorIsRestoredOnEveryWayOut)
{
    const struct {
        const char* name;
        QString amount;
        std::deque<TDataErrorResult> answers;
        bool settings;
        bool result;
        int busy;
    } cases[] = {
        {"success", "1", {}, true, true, 1},
        {"cancel at a bad row", "x", {erCancel}, true, false, 1},
        {"no row accepted", "x", {erIgnore}, true, false, 1},
        {"settings cancelled", "1", {}, false, false, 0},
    };
    QObject form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedKernel kernel(c.answers);
        TFinance& fin = kernel.Fin;
        const TScriptedUserLink& user = kernel.User;
        fin.InitialData.Reset({"Amount"}, 1);
        fin.InitialData.SetCell(fin.InitialData.AppendRow(), 0, c.amount);
        fin.OnShowSettings = [&c](TFinance* AKernel) {
            AKernel->SetParameterMoney(AKernel->ParametersInitial()[0].get());
            AKernel->Parameters() = {AKernel->ParameterMoney()};
            return c.settings;
        };
        EXPECT_EQ(fin.LoadFromArray(&form, true), c.result);
        EXPECT_EQ(user.BeginBusyCalls, c.busy);
        EXPECT_EQ(user.EndBusyCalls, c.busy);
        if (c.busy) {
            EXPECT_EQ(user.BusyForms.front(), &form);
        }
    }
}

// An error raised while the user is asked passes through, with the cursor restored and no
// half-built model left behind.
TEST_F(LoadFromArray, AnErrorWhileAskingRestoresTheCursorAndPassesThrough)
{
    // This user link throws as soon as it is asked about a bad cell, here the "x" in the second
    // row.
    struct TFailingUser : TScriptedUserLink {
        TDataErrorResult AskDataError(const QString&, const QString&, const QString&) override
        {
            throw std::runtime_error("the dialog failed");
        }
    } user;
    Fin.SetUserLink(&user);
    SetTable({{"Region", "Amount"}, {"North", "1"}, {"South", "x"}});
    Choose("", "Amount", {"Region"});
    QObject form;
    EXPECT_THROW(Fin.LoadFromArray(&form, true), std::runtime_error);
    EXPECT_EQ(user.BeginBusyCalls, 1);
    EXPECT_EQ(user.EndBusyCalls, 1);
    EXPECT_TRUE(Fin.All()->Timons.empty());
    EXPECT_TRUE(Fin.Timons().empty());
    EXPECT_TRUE(Column("Region")->ClustersInitial.empty());
}

// A reload that does not finish leaves no half-built model: no records, no clusters, nothing
// for the views to show until the next load.
TEST_F(LoadFromArray, ACancelledReloadLeavesAnEmptyModel)
{
    // Two rows that load, then a reload with the money column switched to Region, where "North" is
    // no number.
    SetTable({{"Date", "Amount", "Region"},
              {"3/1/2024", "1", "North"},
              {"3/2/2024", "2", "South"}});
    Choose("Date", "Amount", {"Date", "Region"});
    ASSERT_TRUE(Fin.LoadFromArray(nullptr, true));
    ASSERT_NE(Fin.CurPeriod(), nullptr);
    Fin.AddFilter(Column("Region")->ClustersInitial[0]);

    Fin.SetParameterMoney(Column("Region"));
    // Cancelling at that first question stops the reload, which must clear records, clusters,
    // periods and row lists. Only All is left as a filter, and busy has ended.
    User.Answers = {erCancel};
    EXPECT_FALSE(Fin.LoadFromArray(nullptr, false));
    EXPECT_EQ(User.Questions.size(), 1u);
    EXPECT_TRUE(Fin.All()->Timons.empty());
    EXPECT_EQ(Fin.All()->Count, 0);
    EXPECT_TRUE(Fin.Timons().empty());
    EXPECT_TRUE(Fin.InitialDataFiltered().empty());
    EXPECT_EQ(Fin.Filters().size(), 1u);
    EXPECT_EQ(Fin.CurPeriod(), nullptr);
    EXPECT_EQ(Fin.BasePeriod(), nullptr);
    for (const TParameter* parameter : Fin.Parameters()) {
        EXPECT_TRUE(parameter->ClustersInitial.empty());
        EXPECT_TRUE(parameter->Clusters.empty());
        EXPECT_EQ(parameter->LastCluster, nullptr);
    }
    EXPECT_FALSE(User.IsBusy());
}

// The lookup is case-sensitive and matches whole names only. A repeated name gives its first
// index, and a miss or an empty list gives -1.
TEST(IndexOfParameterName, MatchesTheWholeNameWithItsCase)
{
    TFinance fin;
    TParameter region(&fin);
    region.Name = "Region";
    TParameter amount(&fin);
    amount.Name = "Amount";
    TParameter again(&fin);
    again.Name = "Region";
    const std::vector<TParameter*> list{&region, &amount, &again};
    EXPECT_EQ(TFinance::IndexOfParameterName(list, "Region"), 0);
    EXPECT_EQ(TFinance::IndexOfParameterName(list, "Amount"), 1);
    EXPECT_EQ(TFinance::IndexOfParameterName(list, "region"), -1);
    EXPECT_EQ(TFinance::IndexOfParameterName(list, "Reg"), -1);
    EXPECT_EQ(TFinance::IndexOfParameterName({}, "Region"), -1);
}
