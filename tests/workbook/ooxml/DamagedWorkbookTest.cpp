// Damaged and hostile files end in a WorkbookError that names the file, in bounded time.
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsxBook.h"
#include "ZipParts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    // The message of the error that opening and reading the active sheet raise.
    QString ErrorOf(const QString& AFileName) const
    {
        try {
            const auto workbook = OpenWorkbook(AFileName, TestFormats::UnitedStates());
            workbook->RowCount();
        } catch (const WorkbookError& error) {
            return QString::fromStdString(error.what());
        }
        return QStringLiteral("no error");
    }

    void ExpectError(const QString& AFileName, const char* AProblem) const
    {
        const QString message = ErrorOf(AFileName);
        EXPECT_TRUE(message.contains(QFileInfo(AFileName).fileName())) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(AProblem))) << message.toStdString();
    }

    QTemporaryDir FDir;
    QString FFileName;
};

TEST_F(DamagedWorkbook, FilesThatAreNoWorkbooks)
{
    ExpectError(FDir.filePath("missing.xlsx"), "cannot be opened");

    QFile text(FDir.filePath("notes.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Name;Amount\nA;1\n");
    text.close();
    ExpectError(text.fileName(), "not a workbook");

    const QString document = FDir.filePath("letter.xlsx");
    ZipParts::Write(document, {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
                               {"word/document.xml", "<document/>"}});
    ExpectError(document, "not a workbook");
}

TEST_F(DamagedWorkbook, ATruncatedPackage)
{
    QFile file(FFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    ExpectError(FFileName, "zip archive cannot be read");
}

TEST_F(DamagedWorkbook, DamagedXmlInsideTheSheet)
{
    ZipParts::ReplaceInPart(FFileName, "xl/worksheets/sheet1.xml", "</row>", "</rov>");
    ExpectError(FFileName, "xl/worksheets/sheet1.xml is damaged");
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

TEST_F(DamagedWorkbook, ZipBombsAreRefusedQuickly)
{
    ZipParts::TParts parts = ZipParts::Read(FFileName);
    for (auto& [name, data] : parts) {
        if (name == "xl/worksheets/sheet1.xml")
            data = "<worksheet><sheetData>" + QByteArray(140 << 20, ' ') + "</sheetData></worksheet>";
    }
    ZipParts::Write(FFileName, parts);
    parts.clear();
    ASSERT_LT(QFileInfo(FFileName).size(), 1 << 20);

    QElapsedTimer timer;
    timer.start();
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
    const QString message = ErrorOf(FFileName);
    EXPECT_TRUE(message.contains("sheet1.xml")) << message.toStdString();
    EXPECT_LT(timer.elapsed(), 20'000);
}

}  // namespace
