#include "TestFormats.h"
#include "Workbook.h"
#include "XlsbPackage.h"
#include "ZipParts.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Xlsb;

const QString Source = QStringLiteral(TAVRISOL_FIXTURES "/workbooks/date.xlsb");
const QString SheetPart = QStringLiteral("xl/worksheets/sheet1.bin");
const QString WorkbookPart = QStringLiteral("xl/workbook.bin");
const QString StylesPart = QStringLiteral("xl/styles.bin");

QByteArray Row(std::uint32_t ARow)
{
    return Record(0, U32(ARow) + QByteArray(21, '\0'));
}

QByteArray PartOf(const QString& APackage, const QString& APart)
{
    for (const auto& [name, content] : ZipParts::Read(APackage))
        if (name == APart)
            return content;
    return {};
}

// Opens the workbook and reads every sheet, the way the import touches it.
void ReadAll(const QString& AFileName)
{
    const auto workbook = OpenWorkbook(AFileName, TestFormats::UnitedStates());
    for (int sheet = 1; sheet <= workbook->SheetCount(); ++sheet) {
        workbook->SetActiveSheet(sheet);
        for (int row = 1; row <= std::min(workbook->RowCount(), 50); ++row)
            for (int col = 1; col <= std::min(workbook->ColCount(), 50); ++col)
                workbook->GetStringFromCell(row, col);
    }
}

struct TDamage {
    const char* Name;
    QString Part;
    QByteArray Content;
    const char* Problem;  // a piece of the expected message
};

void PrintTo(const TDamage& ADamage, std::ostream* AOut)
{
    *AOut << ADamage.Name;
}

class DamagedXlsb : public testing::TestWithParam<TDamage> {};

TEST_P(DamagedXlsb, EndsInAnErrorNamingTheFile)
{
    const TDamage& damage = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("damaged.xlsb"));
    WritePackage(Source, file, {{damage.Part, damage.Content}});
    try {
        ReadAll(file);
        FAIL() << "no error";
    } catch (const WorkbookError& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(QStringLiteral("damaged.xlsb"))) << error.what();
        EXPECT_TRUE(message.contains(QLatin1String(damage.Problem))) << error.what();
    }
}

const QByteArray WholeCell = Record(5, Cell(0) + Double(1));

INSTANTIATE_TEST_SUITE_P(Records, DamagedXlsb, testing::Values(
    TDamage{"TruncatedRecord", SheetPart, Sheet(Row(0) + WholeCell).chopped(5), "cut short"},
    TDamage{"TruncatedHeader", SheetPart, Record(129) + QByteArray("\x85", 1), "cut short"},
    TDamage{"HugeSkippedRecord", SheetPart, Record(129) + QByteArray("\x93\x01\xFF\xFF\xFF\x7F", 6), "cut short"},
    TDamage{"HugeCellRecord", SheetPart, Record(129) + QByteArray("\x05\xFF\xFF\xFF\x7F", 5) + Cell(0), "declares"},
    TDamage{"ThreeByteType", SheetPart, QByteArray("\x81\x81\x01\x00", 4), "type"},
    TDamage{"FiveByteSize", SheetPart, QByteArray("\x05\x80\x80\x80\x80\x01", 6), "size"},
    TDamage{"ShortFields", SheetPart, Sheet(Row(0) + Record(5, Cell(0) + U32(1))), "shorter than its fields"},
    TDamage{"TextLongerThanRecord", SheetPart, Sheet(Row(0) + Record(6, Cell(0) + U32(0x7FFFFFFF))), "longer than its record"}));

INSTANTIATE_TEST_SUITE_P(Cells, DamagedXlsb, testing::Values(
    TDamage{"CellBeforeRow", SheetPart, Sheet(WholeCell), "before its row"},
    TDamage{"RowBeyondLimit", SheetPart, Sheet(Row(1048576) + WholeCell), "last row"},
    TDamage{"ColumnBeyondLimit", SheetPart, Sheet(Row(0) + Record(5, Cell(16384) + Double(1))), "last column"},
    TDamage{"ShortCellsBeyondLimit", SheetPart,
            Sheet(Row(0) + Record(1, Cell(16383)) + Record(12, ShortCell())), "last column"},
    TDamage{"SharedStringWithoutStrings", SheetPart, Sheet(Row(0) + Record(7, Cell(0) + U32(0))), "string"},
    TDamage{"SharedStringIndexHuge", SheetPart, Sheet(Row(0) + Record(7, Cell(0) + U32(0xFFFFFFFF))), "string"},
    TDamage{"MergeBeyondLimit", SheetPart, Sheet(Record(176, Range(0, 2000000, 0, 1))), "limits"},
    TDamage{"FilterBeyondLimit", SheetPart, Sheet(Record(161, Range(0, 1, 0, 20000))), "limits"}));

INSTANTIATE_TEST_SUITE_P(Globals, DamagedXlsb, testing::Values(
    TDamage{"NoSheets", WorkbookPart, Record(131) + Record(132), "no sheets"},
    TDamage{"TruncatedSheetName", WorkbookPart,
            Record(131) + Record(156, U32(0) + U32(1) + WideString("rId1") + U32(50)) + Record(132),
            "longer than its record"},
    TDamage{"SheetWithoutPart", WorkbookPart,
            Record(131) + Record(156, U32(0) + U32(1) + WideString("rId9") + WideString("Lost")) + Record(132),
            "missing"},
    TDamage{"TruncatedCellFormat", StylesPart, Record(617, U32(1)) + Record(47, U32(0)).chopped(2),
            "cut short"}));

// Random damage to a real sheet: every variant opens or fails with a WorkbookError.
TEST(DamagedXlsbRandom, EveryVariantOpensOrFailsCleanly)
{
    const QByteArray original = PartOf(Source, SheetPart);
    ASSERT_FALSE(original.isEmpty());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("random.xlsb"));
    QRandomGenerator random(1212);
    for (int round = 0; round < 200; ++round) {
        QByteArray content = original;
        if (round % 4 == 0) {
            content.truncate(random.bounded(int(content.size())));
        } else {
            for (int flips = 1 + random.bounded(8); flips > 0; --flips)
                content[random.bounded(int(content.size()))] = char(random.bounded(256));
        }
        WritePackage(Source, file, {{SheetPart, content}});
        try {
            ReadAll(file);
        } catch (const WorkbookError&) {
        }
    }
}

}  // namespace
