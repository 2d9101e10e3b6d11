#include "CellLog.h"
#include "ChildProcess.h"
#include "SyntheticXls.h"

#include "biff8/Biff8Reader.h"
#include "biff8/CompoundFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace SyntheticXls;

namespace {

QByteArray FixtureData(const char* AName)
{
    QFile file(QStringLiteral(TAVRISOL_FIXTURES "/workbooks/") + QLatin1String(AName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a workbook from memory and reads every sheet, as opening it in the program does.
void ReadWhole(const QByteArray& AData)
{
    auto reader = CreateBiff8Reader(AData, QStringLiteral("test.xls"));
    const TWorkbookGlobals globals = reader->ReadGlobals();
    for (int i = 0; i < int(globals.SheetNames.size()); ++i) {
        TCellLog log;
        reader->ReadSheet(i, log);
    }
}

// Runs AWork in a child process with 1 GiB of address space beyond what this process holds
// and 60 seconds: true when it ended normally or with a WorkbookError, false on a crash, a
// hang, an exhausted memory limit or any other exception. (A sanitizer's shadow memory alone
// holds far more than 1 GiB of address space.)
bool EndsCleanly(const std::function<void()>& AWork)
{
    return RunInChild(AddressSpaceInUse() + (std::size_t(1) << 30), [&AWork] {
               try {
                   AWork();
               } catch (const WorkbookError&) {
               }
               return 0;
           })
           == 0;
}

QString ErrorOf(const QByteArray& AData)
{
    try {
        ReadWhole(AData);
    } catch (const WorkbookError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QByteArray OneSheetFile(const QByteArray& AGlobals, const QByteArray& ASheet = {})
{
    return CompoundFileWith(QStringLiteral("Workbook"), WorkbookStream(AGlobals, {{"S", ASheet}}));
}

}  // namespace

TEST(Biff8Robustness, HostileFixturesOpenInBoundedMemoryAndTime)
{
    // Garbage in the high half of declared sizes, wrong shared-string counts, two workbook
    // streams: all of them still hold a readable workbook.
    for (const char* file : {"OOM_alloc.xls", "OOM_alloc2.xls", "gh548_incorrect_sst_unique_count.xls"}) {
        SCOPED_TRACE(file);
        const QByteArray data = FixtureData(file);
        ASSERT_FALSE(data.isEmpty());
        EXPECT_TRUE(EndsCleanly([&] { ReadWhole(data); }));
        EXPECT_EQ(ErrorOf(data), QString());
    }
}

TEST(Biff8Robustness, TruncatedAndTooSmallFilesEndInAnError)
{
    const QByteArray whole = FixtureData("merged_range.xls");
    ASSERT_FALSE(whole.isEmpty());
    for (int size : {0, 8, 100, 511})
        EXPECT_TRUE(ErrorOf(whole.left(size)).contains("too small")) << size;
    EXPECT_TRUE(ErrorOf(QByteArray(4096, 'x')).contains("not a compound document"));
    EXPECT_TRUE(EndsCleanly([&] {
        for (qsizetype size = 512; size < whole.size(); size += 97) {
            if (ErrorOf(whole.left(size)).isEmpty() && size < whole.size() / 2)
                _exit(4);  // a file cut in half cannot read as complete
        }
    }));
}

TEST(Biff8Robustness, DamagedCompoundFilesEndInAnError)
{
    const QByteArray good = OneSheetFile({});
    ASSERT_EQ(ErrorOf(good), QString());
    struct TCase {
        const char* Damage;
        int Offset;
        std::uint32_t Value;
        const char* Message;
    };
    const TCase cases[] = {
        {"stream chain loops", FatOffset + 4 * 2, 2, "loop"},
        {"stream chain leaves the file", FatOffset + 4 * 2, 9999, "outside the file"},
        {"stream size beyond the file", DirectoryOffset + 128 + 0x78, 0xFFFFFF00, "more than the file holds"},
        {"stream ends early", FatOffset + 4 * 3, 0xFFFFFFFE, "truncated"},
        {"huge allocation table", 0x2C, 0x7FFFFFFF, "allocation sectors"},
        {"allocation sector outside", 0x4C, 5000, "outside the file"},
        {"directory outside", 0x30, 77777, "outside the file"},
        {"sector size", 0x1C, 0x0020FFFE, "sector size"},
        {"no root", DirectoryOffset + 0x40, 0x00010014, "no root"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Damage);
        QByteArray data = good;
        Patch32(data, c.Offset, c.Value);
        EXPECT_TRUE(ErrorOf(data).contains(c.Message)) << ErrorOf(data).toStdString();
    }
    const QByteArray noWorkbook = CompoundFileWith(QStringLiteral("WordDocument"), QByteArray(100, 'a'));
    EXPECT_TRUE(ErrorOf(noWorkbook).contains("no workbook stream"));
}

TEST(Biff8Robustness, DamagedRecordsEndInAnErrorOrReadWhatIsThere)
{
    // A unique-string count far beyond the data reads the strings that are there.
    const QByteArray hugeCount = Record(0x00FC, U32(1) + U32(0xFFFFFFFF) + String16("only"));
    EXPECT_EQ(ErrorOf(OneSheetFile(hugeCount)), QString());
    // A string longer than its record and a record longer than the stream.
    const QByteArray longString = Record(0x00FC, U32(1) + U32(1) + U16(60000) + QByteArray(1, '\0') + "abc");
    EXPECT_TRUE(ErrorOf(OneSheetFile(longString)).contains("shorter than its content"));
    QByteArray stream = WorkbookStream({}, {{"S", Record(0x0203, Cell(0, 0, 0) + F64(1))}});
    stream.chop(4);  // the sheet's EOF
    stream.append(U16(0x0203) + U16(0x2000) + "short");
    EXPECT_TRUE(ErrorOf(CompoundFileWith(QStringLiteral("Workbook"), stream)).contains("past the end"));
    // A sheet placed outside the stream; a merged-cell count beyond the record.
    QByteArray misplaced = WorkbookStream({}, {{"S", {}}});
    Patch32(misplaced, misplaced.indexOf(QByteArray("\x85\x00", 2)) + 4, 0x00FFFFFF);
    EXPECT_TRUE(ErrorOf(CompoundFileWith(QStringLiteral("Workbook"), misplaced)).contains("outside"));
    const QByteArray merges = Record(0x00E5, U16(60000) + U16(0) + U16(1) + U16(0) + U16(1));
    EXPECT_EQ(ErrorOf(OneSheetFile({}, merges)), QString());
}

TEST(Biff8Robustness, EveryDamagedByteOfTheContainerEndsCleanly)
{
    const QByteArray good = FixtureData("date.xls");
    ASSERT_FALSE(good.isEmpty());
    // Header, allocation table and directory: every byte set to 0x00, 0x7F and 0xFF.
    EXPECT_TRUE(EndsCleanly([&] {
        for (int offset = 0; offset < good.size(); ++offset) {
            for (char value : {'\x00', '\x7F', '\xFF'}) {
                QByteArray data = good;
                data[offset] = value;
                ErrorOf(data);
            }
        }
    }));
}
