#include "FileChecks.h"
#include "IniFile.h"
#include "TestFormats.h"
#include "Utf16Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include "ChildProcess.h"
#include "FileMode.h"
#include "FileSizeLimit.h"
#include "SparseFile.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/stat.h>
#endif

namespace {

QByteArray ReadAll(const QString& AFileName)
{
    QFile file(AFileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteAll(const QString& AFileName, const QByteArray& AContent)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AContent);
}

// Every reading rule at once: the lines before the first section, comments, blanks and control
// characters around lines, sections with blanks inside the brackets, the split at the first
// "=", lines without "=", repeated keys and sections, and all three kinds of line end.
constexpr std::u16string_view ReadRulesText =
    u"Before=ignored\r\n"
    u"\t[ Translate Below ]  \r\n"
    u"  ; a comment=not a key\r\n"
    u";Hidden=1\n"
    u"\r\n"
    u"  Key One  =  value = with equals  \r\n"
    u"no equals sign\r"
    u"KEY ONE=second\r\n"
    u"Empty=\r\n"
    u"Всё=Все\x01\r\n"
    u"[a=b\r\n"
    u"[Other]\r\n"
    u"Number=42\r\n"
    u"[translate below]\r\n"
    u"Extra=in the second copy\r\n";

void ExpectReadRules(const IniFile& AIni)
{
    const QString section = QStringLiteral("Translate Below");
    EXPECT_EQ(AIni.ReadSections(),
              QStringList({"Translate Below", "Other", "translate below"}));
    EXPECT_EQ(AIni.ReadString(section, "Key One", "-"), "value = with equals");
    EXPECT_EQ(AIni.ReadString("TRANSLATE BELOW", "key one", "-"), "value = with equals");
    EXPECT_EQ(AIni.ReadString(section, "Empty", "-"), "");
    EXPECT_EQ(AIni.ReadString(section, "всё", "-"), "Все");
    EXPECT_EQ(AIni.ReadString(section, "[a", "-"), "b");
    EXPECT_EQ(AIni.ReadString(section, "Before", "-"), "-");
    EXPECT_EQ(AIni.ReadString(section, "; a comment", "-"), "-");
    EXPECT_EQ(AIni.ReadString(section, ";Hidden", "-"), "-");
    EXPECT_EQ(AIni.ReadString(section, "no equals sign", "-"), "-");
    EXPECT_EQ(AIni.ReadString(section, "Extra", "-"), "-");  // the first section counts
    EXPECT_EQ(AIni.ReadSection(section), QStringList({"Key One", "KEY ONE", "Empty", "Всё", "[a"}));
    EXPECT_EQ(AIni.ReadInteger("other", "NUMBER", 0), 42);
    EXPECT_TRUE(AIni.ValueExists("Other", "number"));
    EXPECT_FALSE(AIni.ValueExists("Other", "Missing"));
    EXPECT_FALSE(AIni.SectionExists("Missing"));
}

}  // namespace

TEST(IniFile, ReadsEveryEncodingByItsByteOrderMark)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE with BOM", Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(ReadRulesText)},
        {"UTF-16 LE without BOM", Utf16Text::LittleEndian(ReadRulesText)},
        {"UTF-16 BE with BOM", QByteArray("\xFE\xFF") + Utf16Text::BigEndian(ReadRulesText)},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + QString::fromStdU16String(std::u16string(ReadRulesText)).toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReadRules(IniFile::FromBytes(c.bytes));
    }
}

TEST(IniFile, Utf8WithoutBomIsReadAsUtf16AndFindsNothing)
{
    const IniFile ini = IniFile::FromBytes("[Translate Below]\r\nAll=Alle\r\n");
    EXPECT_FALSE(ini.SectionExists("Translate Below"));
    EXPECT_EQ(ini.ReadString("Translate Below", "All", "All"), "All");
}

TEST(IniFile, WritesTheLayoutByteForByteAndReadsItBack)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("project.qlm");
    const FormatSettings german = TestFormats::Germany();
    {
        IniFile ini(path);
        ini.WriteString("Header", "ProductVersion", "2.0");
        ini.WriteString("Header", "Language", "Русский");
        ini.WriteString("Kernel", "FileName", "/data/Sales 2024.xlsx");
        ini.WriteString("Kernel", "Money", "Amount");
        ini.WriteBool("RatesFullPivot", "Sum", true);
        ini.WriteBool("RatesFullPivot", "Count", false);
        ini.WriteInteger("HeaderData", "HeaderTop", -1);
        ini.WriteFloat("Columns", "Region", 689.5, german);
        ini.WriteFloat("Columns", "Amount", 0.025, german);
        // A later key of an existing section goes to the end of that section; an existing key
        // (whatever its case) keeps its place and takes the new value.
        ini.WriteString("Header", "SQL", "SELECT * FROM  Sales WHERE a%eq%1");
        ini.WriteBool("ratesfullpivot", "SUM", false);
        ini.WriteString("Actions", "Gone", "x");
        ini.EraseSection("ACTIONS");
        ini.UpdateFile();
    }
    const QByteArray expected = Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(
        u"[Header]\r\n"
        u"ProductVersion=2.0\r\n"
        u"Language=Русский\r\n"
        u"SQL=SELECT * FROM  Sales WHERE a%eq%1\r\n"
        u"\r\n"
        u"[Kernel]\r\n"
        u"FileName=/data/Sales 2024.xlsx\r\n"
        u"Money=Amount\r\n"
        u"\r\n"
        u"[RatesFullPivot]\r\n"
        u"Sum=0\r\n"
        u"Count=0\r\n"
        u"\r\n"
        u"[HeaderData]\r\n"
        u"HeaderTop=-1\r\n"
        u"\r\n"
        u"[Columns]\r\n"
        u"Region=689,5\r\n"
        u"Amount=0,025\r\n"
        u"\r\n");
    EXPECT_EQ(ReadAll(path), expected);

    const IniFile reread(path);
    EXPECT_EQ(reread.ToBytes(), expected);
    EXPECT_EQ(reread.ReadString("header", "language", ""), "Русский");
    EXPECT_FALSE(reread.ReadBool("RatesFullPivot", "Sum", true));
    EXPECT_EQ(reread.ReadInteger("HeaderData", "HeaderTop", 0), -1);
    EXPECT_EQ(reread.ReadFloat("Columns", "Amount", 0, german), 0.025);
    EXPECT_EQ(reread.ReadSection("Columns"), QStringList({"Region", "Amount"}));
    EXPECT_FALSE(reread.SectionExists("Actions"));
}

TEST(IniFile, TypedReadsFallBackToTheirDefaults)
{
    const IniFile ini = IniFile::FromBytes(Utf16Text::LittleEndian(
        u"[S]\r\nInt=42\r\nNegative=-7\r\nPlus=+5\r\nText=12abc\r\nEmpty=\r\nHuge=99999999999\r\n"
        u"Hex=0x10\r\nOne=1\r\nZero=0\r\nTwo=2\r\nYes=yes\r\nComma=0,025\r\nPoint=0.025\r\n"));
    const struct {
        const char* key;
        int integer;  // read with the default 99
        bool boolean; // read with the default true
    } cases[] = {
        {"Int", 42, true},    {"Negative", -7, true}, {"Plus", 5, true},   {"Text", 99, true},
        {"Empty", 99, true},  {"Huge", 99, true},     {"Hex", 99, true},   {"One", 1, true},
        {"Zero", 0, false},   {"Two", 2, true},       {"Yes", 99, true},   {"Missing", 99, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.integer);
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.boolean);
    }
    EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
    const FormatSettings german = TestFormats::Germany();
    const FormatSettings us = TestFormats::UnitedStates();
    EXPECT_EQ(ini.ReadFloat("S", "Comma", -1, german), 0.025);
    EXPECT_EQ(ini.ReadFloat("S", "Point", -1, german), -1);
    EXPECT_EQ(ini.ReadFloat("S", "Point", -1, us), 0.025);
    EXPECT_EQ(ini.ReadFloat("S", "Empty", -1, us), -1);
    EXPECT_EQ(ini.ReadFloat("S", "Missing", -1, us), -1);
}

TEST(IniFile, EraseAndClear)
{
    IniFile ini = IniFile::FromBytes(Utf16Text::LittleEndian(u"[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\n"));
    ini.EraseSection("a");
    EXPECT_EQ(ini.ReadSections(), QStringList({"B"}));
    ini.Clear();
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ToBytes(), Utf16Text::LittleEndianBom);
}

TEST(IniFile, MissingFileIsEmpty)
{
    const QTemporaryDir dir;
    const IniFile missing(dir.filePath("none.txt"));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    EXPECT_EQ(missing.FileName(), dir.filePath("none.txt"));
}

#ifdef Q_OS_LINUX
// What no program writes as an INI file is refused before it is read: a folder, a named pipe
// (which a reader waits on for ever), a device (read without end) and a file far larger than
// any project. Each is read in a child process, so that a wait fails the test instead of
// holding it.
TEST(IniFile, WhatIsNoIniFileIsRefusedBeforeItIsRead)
{
    const QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.qlm");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = dir.filePath("large.qlm");
    ASSERT_TRUE(MakeSparseFile(large, MaxIniFileBytes + 1));
    enum TOutcome { Read = 1, TooLarge, OtherError, NotRegular = 10 };
    const struct {
        QString Path;
        int Outcome;
    } cases[] = {
        {dir.path(), NotRegular + int(TPathKind::Folder)},
        {pipe, NotRegular + int(TPathKind::NamedPipe)},
        {"/dev/zero", NotRegular + int(TPathKind::Device)},
        {large, TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const int outcome = RunInChild(AddressSpaceInUse() + (256 << 20), [&]() -> int {
            try {
                const IniFile ini(c.Path);
                return Read;
            } catch (const NotARegularFileError& error) {
                return error.FileName() == c.Path ? NotRegular + int(error.Kind()) : OtherError;
            } catch (const FileTooLargeError& error) {
                return error.FileName() == c.Path && error.LimitBytes() == MaxIniFileBytes ? TooLarge : OtherError;
            } catch (const FileError&) {
                return OtherError;
            }
        });
        EXPECT_EQ(outcome, c.Outcome);
    }
}
#endif

TEST(IniFile, FailedSaveThrowsAndLeavesTheFileAlone)
{
    const QTemporaryDir dir;
    // A path below a regular file cannot be created, whoever runs the test.
    const QString blocker = dir.filePath("blocker");
    WriteAll(blocker, "x");
    IniFile unwritable(blocker + "/project.qlm");
    unwritable.WriteString("Kernel", "FileName", "a");
    try {
        unwritable.UpdateFile();
        FAIL() << "the save cannot succeed";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find("project.qlm"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(blocker), "x");

#ifdef Q_OS_LINUX
    // A write that fails half way (the file size limit) keeps the previous file as it was.
    const QString path = dir.filePath("old.qlm");
    const QByteArray old = Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(u"[Old]\r\nk=v\r\n\r\n");
    WriteAll(path, old);
    IniFile ini(path);
    for (int i = 0; i < 200; ++i)
        ini.WriteInteger("New", QString("Key%1").arg(i), i);
    {
        const TFileSizeLimit limit(1024);
        EXPECT_THROW(ini.UpdateFile(), IniFileError);
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"blocker", "old.qlm"}));
#endif
}

#ifdef Q_OS_LINUX
// A file that holds a password is its owner's alone: made so, narrowed to so, or kept stricter.
TEST(IniFile, AnOwnerOnlyFileIsReadableByItsOwnerAlone)
{
    struct TCase {
        const char* Name;
        int ModeBefore;  // -1: no file yet
        TFileAccess Access;
        int ModeAfter;
    };
    const TCase cases[] = {
        {"new", -1, TFileAccess::OwnerOnly, 0600},
        {"readable by all", 0644, TFileAccess::OwnerOnly, 0600},
        {"readable by its group", 0640, TFileAccess::OwnerOnly, 0600},
        {"writable by all", 0666, TFileAccess::OwnerOnly, 0600},
        {"stricter", 0200, TFileAccess::OwnerOnly, 0200},
        {"new, by default", -1, TFileAccess::Default, ModeUnderUmask(0666)},
        {"readable by all, by default", 0644, TFileAccess::Default, 0644},
    };
    const QTemporaryDir dir;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const QString path = dir.filePath(QString::fromLatin1(test.Name) + ".qlm");
        if (test.ModeBefore >= 0) {
            WriteAll(path, "old");
            ASSERT_TRUE(SetFileMode(path, test.ModeBefore));
        }
        IniFile ini = IniFile::FromBytes({}, path);
        ini.WriteString("Header", "ADOString", "Password%eq%secret");
        ini.UpdateFile(test.Access);
        EXPECT_EQ(FileMode(path), test.ModeAfter);
        ASSERT_TRUE(SetFileMode(path, 0600));
        EXPECT_EQ(IniFile(path).ReadString("Header", "ADOString", {}), "Password%eq%secret");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), int(std::size(cases)));
}

// A failed save leaves what was there as it was: no file where there was none, the old file
// with its content and its mode where there was one.
TEST(IniFile, AFailedOwnerOnlySaveLeavesWhatWasThere)
{
    for (const int modeBefore : {-1, 0644}) {
        SCOPED_TRACE(modeBefore);
        const QTemporaryDir dir;
        const QString path = dir.filePath("project.qlm");
        if (modeBefore >= 0) {
            WriteAll(path, "old");
            ASSERT_TRUE(SetFileMode(path, modeBefore));
        }
        IniFile ini = IniFile::FromBytes({}, path);
        for (int i = 0; i < 200; ++i)
            ini.WriteInteger("New", QString("Key%1").arg(i), i);
        {
            const TFileSizeLimit limit(1024);
            EXPECT_THROW(ini.UpdateFile(TFileAccess::OwnerOnly), IniFileError);
        }
        EXPECT_EQ(FileMode(path), modeBefore);
        if (modeBefore >= 0) {
            EXPECT_EQ(ReadAll(path), "old");
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), modeBefore >= 0 ? 1 : 0);
    }
}

// A program killed at any moment of writing a project under a new name leaves nothing there or
// the whole project, its owner's alone: never an empty or a half-written file. Each write runs
// in a child process, killed at a random moment of the time a write takes.
TEST(IniFile, AWriteKilledAtAnyMomentLeavesNothingOrTheWholeFile)
{
    const QTemporaryDir dir;
    // A project of 100,000 columns, as the program writes it.
    QString text = QStringLiteral("[Header]\r\nADOString=Provider%eq%PostgreSQL;Password%eq%secret\r\n\r\n"
                                  "[Columns]\r\n");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("Column %1=530\r\n").arg(i);
    const QByteArray whole = Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(text.toStdU16String() + u"\r\n");

    const QString path = dir.filePath("project.qlm");
    // The kills are spread over the time one save takes here: the file's writing, which the
    // project's text is ready for.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(ReplaceFile(path, whole, TFileAccess::OwnerOnly), QString());
    std::uniform_int_distribution<qint64> moment(0, timer.nsecsElapsed() * 5 / 4);
    std::mt19937 random(20240613);
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        QFile::remove(path);
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(started[0]);
            const char byte = 1;
            (void)!::write(started[1], &byte, 1);
            ::_exit(ReplaceFile(path, whole, TFileAccess::OwnerOnly).isEmpty() ? 0 : 1);
        }
        ::close(started[1]);
        char byte = 0;
        (void)!::read(started[0], &byte, 1);
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::nanoseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!QFile::exists(path))
            continue;
        EXPECT_EQ(ReadAll(path), whole);
        EXPECT_EQ(FileMode(path), 0600);
    }
}
#endif
