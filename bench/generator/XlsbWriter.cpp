#include "XlsbWriter.h"

#include "ByteWriter.h"
#include "RegisterSheet.h"

#include <QFile>

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Record types, as the format defines them.
constexpr std::uint32_t RowHeader = 0;
constexpr std::uint32_t CellReal = 5;
constexpr std::uint32_t CellSharedString = 7;
constexpr std::uint32_t SharedStringItem = 19;
constexpr std::uint32_t NumberFormat = 44;
constexpr std::uint32_t CellFormat = 47;
constexpr std::uint32_t BeginSheet = 129;
constexpr std::uint32_t EndSheet = 130;
constexpr std::uint32_t BeginBook = 131;
constexpr std::uint32_t EndBook = 132;
constexpr std::uint32_t Sheet = 156;
constexpr std::uint32_t BeginSheetData = 145;
constexpr std::uint32_t EndSheetData = 146;
constexpr std::uint32_t BeginSharedStrings = 159;
constexpr std::uint32_t EndSharedStrings = 160;
constexpr std::uint32_t BeginStyleSheet = 278;
constexpr std::uint32_t EndStyleSheet = 279;
constexpr std::uint32_t BeginCellFormats = 617;
constexpr std::uint32_t EndCellFormats = 618;

// Custom number format ids start here; the cell formats 1 and 2 show dates and amounts.
constexpr std::uint16_t DateFormatId = 164;
constexpr std::uint16_t MoneyFormatId = 165;

// A record's fields.
TByteWriter Fields()
{
    return TByteWriter();
}

// A text as BIFF12 writes one: its count of UTF-16 units, then they.
TByteWriter& WideString(TByteWriter& AFields, const QString& AText)
{
    return AFields.U32(std::uint32_t(AText.size())).Utf16(AText);
}

// Records one after the other: a type and a size, each in 7-bit groups, then the fields.
class TRecords {
public:
    void Add(std::uint32_t AType, const QByteArray& AFields = {})
    {
        Varint(AType, 2);
        Varint(std::uint32_t(AFields.size()), 4);
        FData.append(AFields);
    }
    QByteArray& Data() { return FData; }

private:
    void Varint(std::uint32_t AValue, int AMaxBytes)
    {
        for (int i = 0; i < AMaxBytes; ++i) {
            const auto byte = std::uint8_t(AValue & 0x7F);
            AValue >>= 7;
            FData.append(char(AValue ? byte | 0x80 : byte));
            if (!AValue)
                return;
        }
    }

    QByteArray FData;
};

QByteArray Relationships(const std::vector<std::pair<const char*, const char*>>& ATypesAndTargets)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    int id = 1;
    for (const auto& [type, target] : ATypesAndTargets) {
        xml += "<Relationship Id=\"rId" + QByteArray::number(id++)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type
               + "\" Target=\"" + target + "\"/>";
    }
    return xml + "</Relationships>";
}

QByteArray Workbook()
{
    TRecords records;
    records.Add(BeginBook);
    TByteWriter sheet = Fields();
    sheet.U32(0).U32(1);
    WideString(sheet, QStringLiteral("rId1"));
    records.Add(Sheet, WideString(sheet, QStringLiteral("Sales")).Data());
    records.Add(EndBook);
    return std::move(records.Data());
}

QByteArray Styles()
{
    TRecords records;
    records.Add(BeginStyleSheet);
    for (const auto& [id, format] : {std::pair{DateFormatId, TRegisterSheet::DateFormat()},
                                     std::pair{MoneyFormatId, TRegisterSheet::MoneyFormat()}}) {
        TByteWriter fields = Fields();
        records.Add(NumberFormat, WideString(fields.U16(id), format).Data());
    }
    records.Add(BeginCellFormats, Fields().U32(3).Data());
    for (const std::uint16_t format : {std::uint16_t(0), DateFormatId, MoneyFormatId})
        records.Add(CellFormat, Fields().U16(0).U16(format).U32(0).U32(0).U32(0).U32(0).Data());
    records.Add(EndCellFormats);
    records.Add(EndStyleSheet);
    return std::move(records.Data());
}

QByteArray SharedStrings(const QStringList& AStrings)
{
    TRecords records;
    records.Add(BeginSharedStrings, Fields().U32(std::uint32_t(AStrings.size())).U32(std::uint32_t(AStrings.size())).Data());
    for (const QString& text : AStrings) {
        TByteWriter fields = Fields();
        records.Add(SharedStringItem, WideString(fields.U8(0), text).Data());
    }
    records.Add(EndSharedStrings);
    return std::move(records.Data());
}

QByteArray Worksheet(const TRegisterSheet& ASheet)
{
    TRecords records;
    records.Add(BeginSheet);
    records.Add(BeginSheetData);
    for (int row = 0; row < ASheet.RowCount(); ++row) {
        records.Add(RowHeader, Fields().U32(std::uint32_t(row)).U32(0).U16(300).U16(0).U8(0).U8(0).U32(0).Data());
        for (int col = 0; col < ASheet.ColCount(); ++col) {
            const TRegisterCell cell = ASheet.Cell(row, col);
            if (cell.Kind == TRegisterCell::TKind::Empty)
                continue;
            TByteWriter fields = Fields();
            fields.U32(std::uint32_t(col)).U32(std::uint32_t(cell.Format));
            if (cell.Kind == TRegisterCell::TKind::Text)
                records.Add(CellSharedString, fields.U32(std::uint32_t(cell.Text)).Data());
            else
                records.Add(CellReal, fields.Double(cell.Number).Data());
        }
    }
    records.Add(EndSheetData);
    records.Add(EndSheet);
    return std::move(records.Data());
}

}  // namespace

void WriteXlsbRegister(const QString& AFileName, const TRegisterSheet& ASheet)
{
    const std::vector<std::pair<QByteArray, QByteArray>> parts = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/>)"
         R"(</Types>)"},
        {"_rels/.rels", Relationships({{"officeDocument", "xl/workbook.bin"}})},
        {"xl/_rels/workbook.bin.rels",
         Relationships({{"worksheet", "worksheets/sheet1.bin"}, {"styles", "styles.bin"}, {"sharedStrings", "sharedStrings.bin"}})},
        {"xl/workbook.bin", Workbook()},
        {"xl/styles.bin", Styles()},
        {"xl/sharedStrings.bin", SharedStrings(ASheet.Strings())},
        {"xl/worksheets/sheet1.bin", Worksheet(ASheet)},
    };
    QFile::remove(AFileName);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(archive);
            throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
        }
    }
    // The parts' buffers live until the archive is written.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
    }
}
