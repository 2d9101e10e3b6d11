#include "ProjectFixture.h"

#include <string>

#ifdef Q_OS_LINUX
#include "FileSizeLimit.h"
#endif

TEST_F(ProjectFixture, SavedProjectIsWrittenByteForByte)
{
    const QString data = WriteFile("sales.csv", SalesCsv);
    auto fin = OpenData(data, "", "Amount", {"Region", "Product"});
    fin->RatesGrid().FastPivot.Rates[2]->Valid = false;  // Average
    fin->SetHeaderData({3, 4, 5, 20, 2, 7});
    IniFile project(Dir.filePath("sales.qlm"));
    FillProject(*fin, project);

    const std::u16string expected =
        u"[Header]\r\nProductVersion=2.0\r\nLanguage=English\r\n\r\n"
        u"[Kernel]\r\nFileName=" + data.toStdU16String() + u"\r\nMoney=Amount\r\n\r\n"
        u"[RatesFullPivot]\r\nSum=1\r\nCount=1\r\nAverage=0\r\nShare by Sum=0\r\nShare by Count=0\r\n\r\n"
        u"[RatesFastPivot]\r\nSum=1\r\nCount=1\r\nAverage=0\r\nShare by Sum=1\r\nShare by Count=1\r\n\r\n"
        u"[RatesInfoPanel]\r\nSum=1\r\nCount=1\r\nAverage=1\r\nShare by Sum=1\r\nShare by Count=1\r\n\r\n"
        u"[RatesReport]\r\nSum=1\r\nCount=1\r\nAverage=1\r\nShare by Sum=1\r\nShare by Count=1\r\n\r\n"
        u"[HeaderData]\r\nHeaderTop=3\r\nHeaderBottom=4\r\nDataTop=5\r\nDataBottom=20\r\nLeft=2\r\nRight=7\r\n\r\n"
        u"[Columns]\r\nRegion=530\r\nProduct=530\r\n\r\n";
    EXPECT_EQ(project.ToBytes(), Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(expected));
    project.UpdateFile();
    EXPECT_EQ(ReadFile(project.FileName()), project.ToBytes());
}

TEST_F(ProjectFixture, ColumnsNoLongerUsedLeaveNoKeys)
{
    const QString data = WriteFile("sales.csv", SalesCsv);
    const QString projectName = Dir.filePath("sales.qlm");
    SaveProject(*OpenData(data, "Date", "Amount", {"Date", "Region"}), projectName);
    SaveProject(*OpenData(data, "", "", {"Product"}), projectName);

    const IniFile written(projectName);
    EXPECT_EQ(written.ReadSection("Kernel"), QStringList({"FileName"}));
    EXPECT_EQ(written.ReadSection("RatesFullPivot"), QStringList({"Count", "Share by Count"}));
    EXPECT_EQ(written.ReadSection("Columns"), QStringList({"Product"}));
    // A text source has no sheet range to store.
    EXPECT_FALSE(written.SectionExists("HeaderData"));
}

#ifdef Q_OS_LINUX
TEST_F(ProjectFixture, FailedSaveLeavesThePreviousProjectAsItWas)
{
    const QString data = WriteFile("sales.csv", SalesCsv);
    auto fin = OpenData(data, "Shipped", "Amount", {"Shipped", "Region"});
    const QString projectName = Dir.filePath("sales.qlm");
    SaveProject(*fin, projectName);
    const QByteArray previous = ReadFile(projectName);
    const QStringList previousSwitches = Switches(*fin);

    // The next save runs into a full disk half way through the new file.
    for (TRatesArray* array : fin->RatesGrid().List())
        for (const auto& rate : array->Rates)
            rate->Valid = false;
    IniFile project(projectName);
    FillProject(*fin, project);
    ASSERT_GT(project.ToBytes().size(), 1024);
    {
        const TFileSizeLimit limit(1024);
        EXPECT_THROW(project.UpdateFile(), IniFileError);
    }

    EXPECT_EQ(ReadFile(projectName), previous);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"sales.csv", "sales.qlm"}));
    EXPECT_EQ(Switches(*OpenProject(projectName)), previousSwitches);

    // A folder that cannot hold the file: the error names it, nothing is created.
    IniFile blocked(data + "/sales.qlm");
    FillProject(*fin, blocked);
    try {
        blocked.UpdateFile();
        FAIL() << "a file below a data file cannot be written";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find("sales.qlm"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(data), SalesCsv);
}
#endif
