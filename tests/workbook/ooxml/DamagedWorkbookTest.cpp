// Damaged and hostile files end in a WorkbookError that names the file, in bounded memory.
#include "ChildProcess.h"
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsxBook.h"
#include "ZipArchive.h"
#include "ZipParts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class DamagedWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFileName = FDir.filePath("book.xlsx");
        XlsxBook book(FFileName);
        lxw_worksheet* sheet = book.AddSheet();
        worksheet_write_string(sheet, 0, 0, "Name", nullptr);
        worksheet_write_number(sheet, 0, 1, 42, nullptr);
        book.Close();
    }

    // The error that opening and reading the active sheet raise.
    std::optional<WorkbookError> ErrorOf(const QString& AFileName) const
    {
        try {
            const auto workbook = OpenWorkbook(AFileName, TestFormats::UnitedStates());
            workbook->RowCount();
        } catch (const WorkbookError& error) {
            return error;
        }
        return std::nullopt;
    }

    // An error naming the file and the problem, and of the fault when one is given.
    void ExpectError(const QString& AFileName, std::optional<TWorkbookFault> AFault, const char* AProblem) const
    {
        const std::optional<WorkbookError> error = ErrorOf(AFileName);
        ASSERT_TRUE(error) << "no error";
        if (AFault) {
            EXPECT_EQ(error->Fault(), *AFault) << error->what();
        }
        EXPECT_EQ(error->FileName(), AFileName);
        EXPECT_TRUE(error->Problem().contains(QString::fromUtf8(AProblem))) << error->what();
    }
    void ExpectError(const QString& AFileName, const char* AProblem) const
    {
        ExpectError(AFileName, std::nullopt, AProblem);
    }

    // Whether reading the file ends in an error naming AProblem within ABytes of writable
    // memory more than this process holds.
    bool RefusedWithin(const QString& AFileName, std::size_t ABytes, const char* AProblem) const
    {
        return RunInChild(DataInUse() + ABytes, [&] {
                   const std::optional<WorkbookError> error = ErrorOf(AFileName);
                   return error && error->Problem().contains(QString::fromUtf8(AProblem)) ? 0 : 1;
               }, RLIMIT_DATA)
               == 0;
    }

    QTemporaryDir FDir;
    QString FFileName;
};

TEST_F(DamagedWorkbook, FilesThatAreNoWorkbooks)
{
    ExpectError(FDir.filePath("missing.xlsx"), TWorkbookFault::Unreadable, "No such file");

    QFile text(FDir.filePath("notes.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Name;Amount\nA;1\n");
    text.close();
    ExpectError(text.fileName(), TWorkbookFault::NotAWorkbook, "neither a zip");

    const QString document = FDir.filePath("letter.xlsx");
    ZipParts::Write(document, {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
                               {"word/document.xml", "<document/>"}});
    ExpectError(document, TWorkbookFault::NotAWorkbook, "holds no workbook");
}

// Each error says what is wrong in the user's terms (its fault, which the application words)
// and gives the technical detail.
TEST_F(DamagedWorkbook, ErrorsTellTheFaultAndTheDetail)
{
    const auto write = [this](const QString& AName, const QByteArray& ABytes) {
        QFile file(FDir.filePath(AName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    };
    const QString ods = FDir.filePath("calc.ods");
    ZipParts::Write(ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"content.xml", "<office:document-content/>"}});
    const QString twice = FDir.filePath("twice.xlsx");
    ZipParts::TParts parts = ZipParts::Read(FFileName);
    parts.emplace_back("XL/Worksheets/Sheet1.xml", "<worksheet><sheetData/></worksheet>");
    ZipParts::Write(twice, parts);
    QFile xls(QStringLiteral(TAVRISOL_FIXTURES "/workbooks/date_1904.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    QByteArray sectors = xls.readAll();
    sectors[30] = 10;  // 1,024-byte sectors
    const QString bomb = FDir.filePath("bomb.xlsx");
    parts = ZipParts::Read(FFileName);
    for (auto& [name, data] : parts) {
        if (name == "xl/worksheets/sheet1.xml")
            data = "<worksheet><sheetData>" + QByteArray(140 << 20, ' ') + "</sheetData></worksheet>";
    }
    ZipParts::Write(bomb, parts);
    parts.clear();

    const struct {
        QString File;
        TWorkbookFault Fault;
        const char* Detail;
    } cases[] = {
        {FDir.filePath("missing.xlsx"), TWorkbookFault::Unreadable, "No such file"},
        {write("notes.xlsx", "Name;Amount\nA;1\n"), TWorkbookFault::NotAWorkbook, "neither a zip"},
        {ods, TWorkbookFault::NotSupported, "OpenDocument spreadsheets (.ods) are not supported"},
        {write("excel4.xls", QByteArray("\x09\x04\x06\x00\x00\x00\x10\x00\x0A\x00\x00\x00", 12)),
         TWorkbookFault::NotSupported, "before Excel 5"},
        {write("cut.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(60, 'x')), TWorkbookFault::Damaged,
         "the zip archive cannot be read"},
        {twice, TWorkbookFault::Damaged, "two entries named XL/Worksheets/Sheet1.xml"},
        {write("sectors.xls", sectors), TWorkbookFault::Damaged, "unsupported sector size"},
        {bomb, TWorkbookFault::TooLarge, "expands to more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        ExpectError(c.File, c.Fault, c.Detail);
    }

    // The message for logs names a path of twenty million characters cut to a readable length,
    // its end kept.
    const QString endless = QString(20'000'000, u'a') + QStringLiteral("/book.xlsx");
    const std::optional<WorkbookError> error = ErrorOf(endless);
    ASSERT_TRUE(error);
    const QString message = QString::fromUtf8(error->what());
    EXPECT_LT(message.size(), 300);
    EXPECT_TRUE(message.contains(QStringLiteral("aaa\u2026aaa"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("/book.xlsx\": "))) << message.toStdString();
}

TEST_F(DamagedWorkbook, ATruncatedPackage)
{
    QFile file(FFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    ExpectError(FFileName, TWorkbookFault::Damaged, "zip archive cannot be read");
}

TEST_F(DamagedWorkbook, DamagedXmlInsideTheSheet)
{
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "</row>", "</rov>");
    ExpectError(FFileName, TWorkbookFault::Damaged, "xl/worksheets/sheet1.xml is damaged");
}

TEST_F(DamagedWorkbook, EntityDefinitionsAreRefused)
{
    // Entities defined in the part itself could expand a small part without bound.
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "<worksheet",
                            "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaa\">]><worksheet");
    ExpectError(FFileName, "document type definition");
}

TEST_F(DamagedWorkbook, DocumentTypeDefinitionsAreRefusedInEveryXmlPart)
{
    // Empty entities nested 16 deep, each level naming the one below four times: expanding
    // one reference walks 4^16 entities while producing no character at all.
    QByteArray definition = "<!DOCTYPE root [<!ENTITY e0 \"\">";
    for (int level = 1; level <= 16; ++level)
        definition += QStringLiteral("<!ENTITY e%1 \"&e%2;&e%2;&e%2;&e%2;\">").arg(level).arg(level - 1).toUtf8();
    definition += "]>";
    for (const QString& part : {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/workbook.xml"),
                               QStringLiteral("xl/styles.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                               QStringLiteral("_rels/.rels")}) {
        SCOPED_TRACE(part.toStdString());
        SetUp();
        ZipParts::TParts parts = ZipParts::Read(FFileName);
        for (auto& [name, data] : parts) {
            if (name != part)
                continue;
            const qsizetype prologEnd = data.indexOf("?>");
            data.insert(prologEnd < 0 ? 0 : prologEnd + 2, definition);
            data.replace(">Name<", ">&e16;Name<");  // the shared string uses it
        }
        ZipParts::Write(FFileName, parts);
        ASSERT_LT(QFileInfo(FFileName).size(), 8 << 10);
        ExpectError(FFileName, "document type definition");
    }
}

TEST_F(DamagedWorkbook, ASharedStringIndexOutOfRange)
{
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "<v>0</v>", "<v>7</v>");
    ExpectError(FFileName, "shared string 7");
}

TEST_F(DamagedWorkbook, CellReferencesBeyondTheSheetsLimits)
{
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "r=\"B1\"", "r=\"XFE1\"");
    ExpectError(FFileName, "beyond the sheet's limits");

    SetUp();
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "r=\"A1\"", "r=\"A99999999999\"");
    ExpectError(FFileName, "beyond the sheet's limits");
}

// A part that expands beyond the archive's bound is refused, and reading it holds no more
// memory than twice the most a part may expand to.
TEST_F(DamagedWorkbook, ZipBombsAreRefusedWithinBoundedMemory)
{
    constexpr std::size_t MemoryBound = 2 * ZipArchive::MinEntryLimit;
    ZipParts::TParts parts = ZipParts::Read(FFileName);
    for (auto& [name, data] : parts) {
        if (name == "xl/worksheets/sheet1.xml")
            data = "<worksheet><sheetData>" + QByteArray(140 << 20, ' ') + "</sheetData></worksheet>";
    }
    ZipParts::Write(FFileName, parts);
    parts.clear();
    ASSERT_LT(QFileInfo(FFileName).size(), 1 << 20);

    // Refused by the size its directory gives, before a byte is inflated.
    ExpectError(FFileName, "expands to more than");

    // The same bomb whose directory claims a small size is stopped while it is read.
    QFile file(FFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const QByteArray name = "xl/worksheets/sheet1.xml";
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        if (bytes.mid(at + 46, name.size()) == name) {
            const char small[4] = {0, 0x10, 0, 0};  // 4096 bytes
            bytes.replace(at + 24, 4, small, 4);
        }
    }
    file.seek(0);
    file.write(bytes);
    file.close();
    // Read once, in bounded memory where running out of it can be told.
    if (OutOfMemoryThrows)
        EXPECT_TRUE(RefusedWithin(FFileName, MemoryBound, "sheet1.xml"));
    else
        ExpectError(FFileName, "sheet1.xml");
}

}  // namespace
