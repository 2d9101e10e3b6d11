#include "DelimitedText.h"
#include "LoadFixture.h"
#include "TextFiles.h"

#include <QDir>

namespace {

class LoadFromFile : public LoadFixture {
protected:
    TextFiles Files;
};

TEST_F(LoadFromFile, ReadsATextFileIntoTheFullModel)
{
    Choose("Date", "Amount", {"Date", "Region"});
    const QString path = Files.Write("Sales.CSV",
                                     "Date,Amount,Region\r\n"
                                     "1/5/2024,10.50,North\r\n"
                                     "\r\n"
                                     "1/6/2024,\"1200.25\",north\r\n"
                                     "1/7/2024,-3,South\r\n");
    ASSERT_TRUE(Fin.LoadFromFile(path, nullptr));
    EXPECT_EQ(Fin.FileName(), path);
    EXPECT_EQ(SettingsShown, 1);
    EXPECT_EQ(Fin.InitialData.RowCount(), 4);
    EXPECT_EQ(Fin.Cols(), 3);
    EXPECT_EQ(Fin.Timons().size(), 3u);
    EXPECT_DOUBLE_EQ(double(Fin.All()->Sum), 10.5 + 1200.25 - 3);
    EXPECT_EQ(RowsByCluster(*Column("Region")), (std::map<QString, int>{{"North", 2}, {"South", 1}}));
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
}

TEST_F(LoadFromFile, TablesWithoutDataRowsAreRefusedWithoutAMessage)
{
    Choose("", "", {"A"});
    for (const char* content : {"", "A;B\r\n", "\r\n\r\n;x\r\n"}) {
        TFinance fin;
        fin.SetUserLink(&User);
        fin.OnShowSettings = Fin.OnShowSettings;
        const QString path = Files.Write("empty.txt", content);
        EXPECT_FALSE(fin.LoadFromFile(path, nullptr)) << content;
        EXPECT_EQ(fin.FileName(), path) << "the file name is kept whatever the build answers";
    }
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
    EXPECT_EQ(SettingsShown, 0);
}

// An empty first line has no fields, so every row has none: nothing to use, nothing to break.
TEST_F(LoadFromFile, AFileWhoseFirstLineIsEmptyHasNoColumns)
{
    Choose("", "", {});
    EXPECT_FALSE(Fin.LoadFromFile(Files.Write("blank-first.csv", "\r\nA;B\r\n1;2\r\n3;4\r\n"), nullptr));
    EXPECT_EQ(Fin.InitialData.Width(), 0);
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
}

TEST_F(LoadFromFile, AMissingFileRaisesAnErrorNamingIt)
{
    const QString path = Files.Path("Gone.csv");
    try {
        Fin.LoadFromFile(path, nullptr);
        FAIL() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    EXPECT_EQ(User.FileCannotBeOpenedShown, 0);
}

TEST_F(LoadFromFile, OtherExtensionsGoToTheWorkbookReader)
{
    Choose("", "", {"A"});
    // The extension is that of the file name: a point in a folder name does not count.
    ASSERT_TRUE(QDir().mkpath(Files.Path("export.csv")));
    for (const char* name : {"data.csv.bak", "data", "export.csv/data"}) {
        const QString path = Files.Write(QString::fromUtf8(name), "A;B\n1;2\n3;4\n");
        bool loaded = false;
        try {
            loaded = Fin.LoadFromFile(path, nullptr);
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(loaded) << name;
        EXPECT_EQ(SettingsShown, 0) << name << ": a text file under another extension is not read as text";
    }
}

}  // namespace
