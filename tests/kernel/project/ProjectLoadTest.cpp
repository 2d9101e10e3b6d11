#include "ProjectFixture.h"

#include <stdexcept>

TEST_F(ProjectFixture, RoundTripReopensTheSameColumnsAndSwitches)
{
    struct Case {
        QString Time;
        QString Money;
        QStringList Used;
    };
    // The probe alone would take Date as the time column and no money column: each case
    // chooses otherwise, so only the project can bring the choice back.
    const std::vector<Case> cases{
        {"Shipped", "Qty", {"Product", "Region", "Shipped"}},
        {"", "", {"Region", "Date", "Product"}},
        {"Date", "Amount", {"Date", "Amount"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Used.join(',').toStdString());
        const QString folder = QString("case%1/").arg(i);
        const QString data = WriteFile(folder + "sales.csv", SalesCsv);
        auto saved = OpenData(data, c.Time, c.Money, c.Used);
        // Switches unlike the defaults, different in every array.
        int position = 0;
        for (TRatesArray* array : saved->RatesGrid().List())
            for (const auto& rate : array->Rates)
                rate->Valid = position++ % 3 == 0;
        const QString projectName = Dir.filePath(folder + "sales.qlm");
        SaveProject(*saved, projectName);

        auto reopened = OpenProject(projectName);
        EXPECT_EQ(SettingsShown, 0);
        EXPECT_EQ(reopened->FileName(), data);
        EXPECT_EQ(NameOf(reopened->ParameterTime()), NameOf(saved->ParameterTime()));
        EXPECT_EQ(NameOf(reopened->ParameterMoney()), NameOf(saved->ParameterMoney()));
        EXPECT_EQ(UsedNames(*reopened), UsedNames(*saved));
        EXPECT_EQ(Switches(*reopened), Switches(*saved));
        if (reopened->ParameterMoney()) {
            // Unlike the Options dialog the project gives the money column no role of its own.
            EXPECT_EQ(reopened->ParameterMoney()->ParameterType, ptString);
        }

        // Read once more, as for a database project after its load: the same switches.
        reopened->ReadFromIni(IniFile(projectName));
        EXPECT_EQ(Switches(*reopened), Switches(*saved));
    }
}

TEST_F(ProjectFixture, DataFileBesideTheProjectWinsOverTheStoredPath)
{
    const QString stored = WriteFile("data/sales.csv", SalesCsv);
    auto saved = OpenData(stored, "Date", "Amount", {"Date", "Region"});
    const QString projectName = Dir.filePath("projects/sales.qlm");
    QDir().mkpath(Dir.filePath("projects"));
    SaveProject(*saved, projectName);

    // The project alone in another folder: the stored path.
    EXPECT_EQ(OpenProject(projectName)->FileName(), stored);

    // The data file moved to the project: found there, though the project names the old path.
    const QString beside = Dir.filePath("projects/sales.csv");
    ASSERT_TRUE(QFile::rename(stored, beside));
    auto moved = OpenProject(projectName);
    EXPECT_EQ(moved->FileName(), beside);
    EXPECT_EQ(UsedNames(*moved), QStringList({"Date", "Region"}));
    EXPECT_EQ(NameOf(moved->ParameterMoney()), "Amount");

    // With a file at both places the one beside the project still wins.
    WriteFile("data/sales.csv", SalesCsv);
    EXPECT_EQ(OpenProject(projectName)->FileName(), beside);

    // A path saved on Windows finds the data file beside the project all the same.
    const QString windowsProject = WriteFile(
        "projects/windows.qlm",
        ProjectBytes("[Kernel]\r\nFileName=C:\\Users\\Ann\\Documents\\sales.csv\r\n\r\n"
                     "[Columns]\r\nRegion=530\r\n"));
    EXPECT_EQ(OpenProject(windowsProject)->FileName(), beside);
}

// A relative data file path leads from the project's folder, not from the current one.
TEST_F(ProjectFixture, RelativeDataFilePathLeadsFromTheProjectsFolder)
{
    const QString data = WriteFile("text/x.csv", SalesCsv);
    const QString projectName = WriteFile(
        "projects/sales.qlm", ProjectBytes("[Kernel]\r\nFileName=../text/x.csv\r\nMoney=Amount\r\n\r\n"
                                           "[Columns]\r\nRegion=530\r\n"));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    auto fin = OpenProject(projectName);
    QDir::setCurrent(current);
    EXPECT_EQ(fin->FileName(), data);
    EXPECT_EQ(UsedNames(*fin), QStringList({"Region"}));
    EXPECT_EQ(fin->All()->Count, 5);
}

TEST_F(ProjectFixture, ProjectWithoutUsableDataFile)
{
    // No data file named: no load and no Options dialog; the user is told why.
    for (const QString& kernel : {QString("[Kernel]\r\nFileName=\r\n"), QString("[Other]\r\nx=1\r\n")}) {
        const QString projectName =
            WriteFile("empty.qlm", ProjectBytes(kernel + "[Columns]\r\nRegion=530\r\n"));
        OpenProject(projectName, false);
    }
    EXPECT_EQ(User.FileCannotBeOpenedReasons,
              std::vector<QString>(2, QStringLiteral("The project names no data file.")));
    EXPECT_EQ(SettingsShown, 0);

    // A data file neither at its path nor beside the project: the file error reaches the
    // caller, and the kernel keeps no reference to the project it was given.
    const QString lost = WriteFile(
        "lost.qlm", ProjectBytes("[Kernel]\r\nFileName=" + Dir.filePath("gone/sales.csv") + "\r\n"));
    auto fin = NewKernel();
    IniFile project(lost);
    EXPECT_THROW(fin->LoadFromIniFile(project, lost, nullptr), std::runtime_error);
    EXPECT_EQ(fin->GetIniFile(), nullptr);
}

TEST_F(ProjectFixture, ColumnNamesMatchWithCaseAndKeysWithout)
{
    const QString data = WriteFile("sales.csv", SalesCsv);
    const QString projectName = WriteFile(
        "hand.qlm",
        ProjectBytes("[KERNEL]\r\n"
                     "FILENAME=" + data + "\r\n"
                     "money=Amount\r\n"
                     "TIME = Shipped\r\n"
                     "\r\n"
                     "[ratesfullpivot]\r\n"
                     "SUM=0\r\n"
                     "Average = 1\r\n"
                     "Count=yes\r\n"
                     "Trend by sum, Base period=1\r\n"
                     "\r\n"
                     "[Columns]\r\n"
                     "region=530\r\n"
                     "Product=120\r\n"
                     "Nowhere=80\r\n"
                     "Shipped=95\r\n"
                     "Product=530\r\n"));
    auto fin = OpenProject(projectName);
    EXPECT_EQ(NameOf(fin->ParameterMoney()), "Amount");
    EXPECT_EQ(NameOf(fin->ParameterTime()), "Shipped");
    // "region" names no column (names count letter case); a repeated key is used once; the
    // time column leads.
    EXPECT_EQ(UsedNames(*fin), QStringList({"Shipped", "Product"}));

    // "Sum" off and "Average" on; a value that is no integer and a rate the catalogue does
    // not have change nothing.
    QStringList expected = DefaultSwitches(*fin);
    expected.replace(expected.indexOf("FullPivot/Sum=1"), "FullPivot/Sum=0");
    expected.replace(expected.indexOf("FullPivot/Average=0"), "FullPivot/Average=1");
    fin->ReadFromIni(IniFile(projectName));
    EXPECT_EQ(Switches(*fin), expected);

    // Money and time columns named with other letter case are not found.
    const QString otherCase = WriteFile(
        "case.qlm", ProjectBytes("[Kernel]\r\nFileName=" + data
                                 + "\r\nMoney=amount\r\nTime=shipped\r\n\r\n[Columns]\r\nRegion=530\r\n"));
    auto lowered = OpenProject(otherCase);
    EXPECT_EQ(lowered->ParameterMoney(), nullptr);
    EXPECT_EQ(lowered->ParameterTime(), nullptr);
    EXPECT_EQ(UsedNames(*lowered), QStringList({"Region"}));
}

TEST_F(ProjectFixture, NamesWithOuterBlanksOrEqualsSignAreNotFoundAgain)
{
    const QString data = WriteFile("odd.csv",
                                   "Date; Region;Prod=uct;Product; Amount\r\n"
                                   "1/5/2024;North;Tea;Cup;12.50\r\n"
                                   "1/9/2024;South;Coffee;Mug;8.00\r\n");
    auto saved = OpenData(data, "Date", " Amount", {"Date", " Region", "Prod=uct", "Product"});
    ASSERT_EQ(UsedNames(*saved), QStringList({"Date", " Region", "Prod=uct", "Product"}));
    const QString projectName = Dir.filePath("odd.qlm");
    SaveProject(*saved, projectName);

    auto reopened = OpenProject(projectName);
    EXPECT_EQ(UsedNames(*reopened), QStringList({"Date", "Product"}));
    EXPECT_EQ(reopened->ParameterMoney(), nullptr);
    EXPECT_EQ(NameOf(reopened->ParameterTime()), "Date");
}

TEST_F(ProjectFixture, OpenedWithoutTheLanguageOfItsKeysKeepsOnlyTheUsedColumns)
{
    TranslateConstants(IniFile::FromBytes(ProjectBytes(
        "[Translate Below]\r\n"
        "Money=Geld\r\nTime=Zeit\r\n"
        "Dates=Daten\r\nSum=Summe\r\nCount=Anzahl\r\nAverage=Mittelwert\r\n"
        "Share by Sum=Anteil an Summe\r\nShare by Count=Anteil an Anzahl\r\n"
        "Trend by sum=Trend der Summe\r\nTrend by count=Trend der Anzahl\r\n"
        "Base period=Basiszeitraum\r\nCurrent period=Aktueller Zeitraum\r\n")));
    const QString data = WriteFile("sales.csv", SalesCsv);
    auto saved = OpenData(data, "Shipped", "Amount", {"Shipped", "Product", "Region"});
    for (TRatesArray* array : saved->RatesGrid().List())
        for (const auto& rate : array->Rates)
            rate->Valid = !rate->Valid;
    const QString projectName = Dir.filePath("sales.qlm");
    SaveProject(*saved, projectName);

    // The money and time keys and the rate names were written in the language of the save.
    const IniFile written(projectName);
    EXPECT_EQ(written.ReadString("Kernel", "Geld", {}), "Amount");
    EXPECT_EQ(written.ReadString("Kernel", "Zeit", {}), "Shipped");
    EXPECT_FALSE(written.ValueExists("Kernel", "Money"));
    EXPECT_TRUE(written.ValueExists("RatesReport", "Summe, Basiszeitraum"));

    ResetTextTable();
    auto reopened = OpenProject(projectName);
    EXPECT_EQ(reopened->ParameterMoney(), nullptr);
    EXPECT_EQ(reopened->ParameterTime(), nullptr);
    EXPECT_EQ(UsedNames(*reopened), QStringList({"Shipped", "Product", "Region"}));
    EXPECT_EQ(Switches(*reopened), DefaultSwitches(*reopened));
}

TEST_F(ProjectFixture, UnnamedColumnsKeepTheirPlaceButTakeNoMissingRole)
{
    // The third column has no name and holds amounts: a money candidate named "".
    const QString data = WriteFile("unnamed.csv",
                                   "Region;Product;;Amount\r\n"
                                   "North;Tea;3;12.50\r\n"
                                   "South;Coffee;1;8.00\r\n");
    auto saved = OpenData(data, "", "", {"Region", ""});
    const QString projectName = Dir.filePath("unnamed.qlm");
    SaveProject(*saved, projectName);

    auto reopened = OpenProject(projectName);
    EXPECT_EQ(reopened->ParameterMoney(), nullptr);
    EXPECT_EQ(UsedNames(*reopened), QStringList({"Region", ""}));
}
