#include "ChildProcess.h"
#include "DelimitedText.h"
#include "LoadRefusal.h"
#include "LoadFixture.h"
#include "TestFormats.h"
#include "TextFiles.h"
#include "Utf16Text.h"

#include <QDir>

namespace {

class LoadFromFile : public LoadFixture {
protected:
    // Whether loading the file in a child process given AExtraBytes of address space more
    // than this one uses ends with False, the one reason AReason and nothing kept.
    // AResource: RLIMIT_AS limits the address space, RLIMIT_DATA the memory actually written.
    bool RefusedInChild(const QString& APath, std::size_t AExtraBytes, const QString& AReason,
                        int AResource = RLIMIT_AS)
    {
        const std::size_t inUse = AResource == RLIMIT_DATA ? DataInUse() : AddressSpaceInUse();
        return RunInChild(inUse + AExtraBytes, [&] {
                   TScriptedUserLink user;
                   TFinance fin;
                   fin.SetUserLink(&user);
                   fin.OnShowSettings = Fin.OnShowSettings;
                   const bool loaded = fin.LoadFromFile(APath, nullptr);
                   const bool told = user.FileCannotBeOpenedReasons == std::vector<QString>{AReason};
                   return !loaded && told && fin.InitialData.RowCount() == 0 ? 0 : 1;
               }, AResource)
               == 0;
    }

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

// A file that holds no table ends with "The file cannot be opened" and the reason, never in
// silence; nothing of it stays in the kernel and the Options dialog is not asked.
TEST_F(LoadFromFile, FilesWithoutATableAreRefusedWithTheReason)
{
    Choose("", "", {"A"});
    const QString empty = "The file holds no table: it is empty, or none of its lines begins with a value.";
    const QString notText = "The file is not a text file: it holds binary data (such as NUL bytes), not lines of "
                            "text. Open the table in the program that made it, save it as text (.csv) or as a "
                            "workbook (.xlsx), and open that file.";
    // Bytes of every value but the line ends, as binary formats hold them.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            binary += char(i);
    const struct {
        QByteArray Content;
        QString Reason;
    } cases[] = {
        {"", empty},
        {"\xEF\xBB\xBF", empty},
        {"\xFF\xFE", empty},
        {"\r\n\r\n;x\r\n", empty},
        {"A;B\r\n", "The file holds no table: it has a header line but no data rows."},
        {"\r\nA;B\r\n1;2\r\n", "The file holds no table: its first line is empty, so it has no columns."},
        // Binary data read as text: a file of NUL bytes, a byte-order mark before binary bytes,
        // a UTF-16 mark before a code unit that is no character.
        {QByteArray(4096, '\0'), notText},
        {"\xEF\xBB\xBF" + binary.repeated(8), notText},
        {QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6), notText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.left(16).toHex().toStdString());
        TScriptedUserLink user;
        TFinance fin;
        fin.SetUserLink(&user);
        fin.OnShowSettings = Fin.OnShowSettings;
        EXPECT_FALSE(fin.LoadFromFile(Files.Write("table.txt", c.Content), nullptr));
        EXPECT_EQ(user.FileCannotBeOpenedReasons, std::vector<QString>{c.Reason});
        EXPECT_EQ(fin.InitialData.RowCount(), 0);
        EXPECT_TRUE(fin.FileName().isEmpty());
    }
    EXPECT_EQ(SettingsShown, 0);
}

// At most the width of a spreadsheet; a wider file is refused naming the limit, without
// holding its fields: a 64 MB line of 16 million fields is refused within a few times its
// size of memory, where every field used to be kept (and the memory ran out).
TEST_F(LoadFromFile, WideLinesAreRefusedWithinMemoryOfTheFilesOrder)
{
    const auto line = [](int AFields, const char* AField) {
        QByteArray bytes;
        for (int k = 0; k < AFields; ++k)
            bytes += AField + QByteArray::number(k) + (k + 1 < AFields ? ";" : "\r\n");
        return bytes;
    };
    Choose("", "", {"c16383"});
    ASSERT_TRUE(Fin.LoadFromFile(Files.Write("widest.csv", line(16384, "c") + line(16384, "v")), nullptr));
    EXPECT_EQ(Fin.Cols(), 16384);
    EXPECT_EQ(Fin.All()->Count, 1);

    const QString tooWide = "The file has more than 16,384 columns, the most the program reads (the width of a "
                            "spreadsheet).";
    TFinance wider;
    wider.SetUserLink(&User);
    wider.OnShowSettings = Fin.OnShowSettings;
    EXPECT_FALSE(wider.LoadFromFile(Files.Write("wider.csv", line(16385, "c") + line(2, "v")), nullptr));
    EXPECT_EQ(User.FileCannotBeOpenedReasons, std::vector<QString>{tooWide});
    EXPECT_EQ(wider.InitialData.RowCount(), 0);

    // The limit written in the user's digit grouping.
    TScriptedUserLink germanUser;
    TFinance german;
    german.SetUserLink(&germanUser);
    german.SetFormat(TestFormats::Germany());
    EXPECT_FALSE(german.LoadFromFile(Files.Write("wider.csv", line(16385, "c") + line(2, "v")), nullptr));
    EXPECT_EQ(germanUser.FileCannotBeOpenedReasons,
              std::vector<QString>{QString(tooWide).replace("16,384", "16.384")});

    QByteArray oneLine;
    oneLine.reserve(64 << 20);
    while (oneLine.size() < (64 << 20))
        oneLine += "abc;";
    const QString path = Files.Write("one-line.csv", oneLine);
    oneLine.clear();
    oneLine.squeeze();
    EXPECT_TRUE(RefusedInChild(path, 512 << 20, tooWide));
}

// A line too long to read is refused with one reason whatever its length and whatever the
// encoding, without taking memory by its length: a 160 MB line used to end in the memory
// message, a 100 MB one of delimiters in the column limit.
TEST_F(LoadFromFile, ALineTooLongToReadHasOneReasonWhateverItsLength)
{
    const QString tooLong = "The file has a line longer than 64 MB, more than the program reads as one row. A table "
                            "saved as text holds one row per line: check that the file is such a table.";
    // Each line just over the limit, the least that shows the refusal, written as it is read.
    const qsizetype limit = 64 << 20;
    const struct {
        const char* Name;
        QByteArray Head;
        QByteArray Unit;
        qsizetype Count;
        QByteArray Tail;
    } cases[] = {
        {"letters", "", "a", limit + 1, "\r\n1\r\n"},
        {"delimiters", "", ";", limit + 1, "\r\n1;2\r\n"},
        {"a data line", "A;B\r\n", "a", limit + 1, "\r\n1;2\r\n"},
        // "я", two bytes in UTF-16 and in UTF-8, which the reader works on.
        {"UTF-16", Utf16Text::LittleEndianBom, QByteArray("\x4F\x04", 2), limit / 2 + 1,
         Utf16Text::LittleEndian(u"\r\n1\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUserLink user;
        TFinance fin;
        fin.SetUserLink(&user);
        fin.OnShowSettings = Fin.OnShowSettings;
        EXPECT_FALSE(fin.LoadFromFile(Files.WriteRepeated("long.csv", c.Head, c.Unit, c.Count, c.Tail), nullptr));
        EXPECT_EQ(user.FileCannotBeOpenedReasons, std::vector<QString>{tooLong});
    }

    // Far longer, in memory that a reader holding the whole line would overrun.
    const QString path = Files.WriteRepeated("longer.csv", "", "x", 160 << 20, "");
    EXPECT_TRUE(RefusedInChild(path, 384 << 20, tooLong));
}

// A load that needs more memory than there is ends with a message, not an exception, and
// keeps nothing of the file.
TEST_F(LoadFromFile, RunningOutOfMemoryEndsTheLoadWithAMessage)
{
    if (!OutOfMemoryThrows)
        GTEST_SKIP() << "the allocator ends the process when memory runs out";
    QByteArray bytes = "Key;Text\r\n";
    for (int i = 0; bytes.size() < (48 << 20); ++i)
        bytes += "k" + QByteArray::number(i) + ";" + QByteArray::number(i).repeated(60) + "\r\n";
    const QString path = Files.Write("large.csv", bytes);
    bytes.clear();
    bytes.squeeze();
    // Its texts alone take twice its size; the room the allocator has reserved (but not
    // written) in this process does not count.
    EXPECT_TRUE(RefusedInChild(path, 32 << 20, NotEnoughMemoryReason(), RLIMIT_DATA));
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
