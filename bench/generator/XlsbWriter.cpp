#include "XlsbWriter.h"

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

class TRecords {
public:
    TRecords& U8(std::uint8_t AValue)
    {
        FFields.push_back(char(AValue));
        return *this;
    }
    TRecords& U16(std::uint16_t AValue) { return Bytes(&AValue, sizeof AValue); }
    TRecords& U32(std::uint32_t AValue) { return Bytes(&AValue, sizeof AValue); }
    TRecords& Double(double AValue) { return Bytes(&AValue, sizeof AValue); }
    TRecords& WideString(const QString& AText)
    {
        U32(std::uint32_t(AText.size()));
        return Bytes(AText.utf16(), std::size_t(AText.size()) * 2);
    }
    TRecords& NullWideString() { return U32(0xFFFFFFFFu); }
    // Ends the record of the fields given since the last one.
    void End(std::uint32_t AType)
    {
        Varint(AType, 2);
        Varint(std::uint32_t(FFields.size()), 4);
        FData.append(FFields);
        FFields.clear();
    }
    QByteArray& Data() { return FData; }

private:
    TRecords& Bytes(const void* AData, std::size_t ASize)
    {
        FFields.append(static_cast<const char*>(AData), qsizetype(ASize));
        return *this;
    }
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
    QByteArray FFields;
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
    records.End(BeginBook);
    records.U32(0).U32(1).WideString(QStringLiteral("rId1")).WideString(QStringLiteral("Sales")).End(Sheet);
    records.End(EndBook);
    return std::move(records.Data());
}

QByteArray Styles()
{
    TRecords records;
    records.End(BeginStyleSheet);
    records.U16(DateFormatId).WideString(TRegisterSheet::DateFormat()).End(NumberFormat);
    records.U16(MoneyFormatId).WideString(TRegisterSheet::MoneyFormat()).End(NumberFormat);
    records.U32(3).End(BeginCellFormats);
    for (const std::uint16_t format : {std::uint16_t(0), DateFormatId, MoneyFormatId})
        records.U16(0).U16(format).U32(0).U32(0).U32(0).U32(0).End(CellFormat);
    records.End(EndCellFormats);
    records.End(EndStyleSheet);
    return std::move(records.Data());
}

QByteArray SharedStrings(const QStringList& AStrings)
{
    TRecords records;
    records.U32(std::uint32_t(AStrings.size())).U32(std::uint32_t(AStrings.size())).End(BeginSharedStrings);
    for (const QString& text : AStrings)
        records.U8(0).WideString(text).End(SharedStringItem);
    records.End(EndSharedStrings);
    return std::move(records.Data());
}

QByteArray Worksheet(const TRegisterSheet& ASheet)
{
    TRecords records;
    records.End(BeginSheet);
    records.End(BeginSheetData);
    for (int row = 0; row < ASheet.RowCount(); ++row) {
        records.U32(std::uint32_t(row)).U32(0).U16(300).U16(0).U8(0).U8(0).U32(0).End(RowHeader);
        for (int col = 0; col < ASheet.ColCount(); ++col) {
            const TRegisterCell cell = ASheet.Cell(row, col);
            if (cell.Kind == TRegisterCell::TKind::Empty)
                continue;
            records.U32(std::uint32_t(col)).U32(std::uint32_t(cell.Format));
            if (cell.Kind == TRegisterCell::TKind::Text)
                records.U32(std::uint32_t(cell.Text)).End(CellSharedString);
            else
                records.Double(cell.Number).End(CellReal);
        }
    }
    records.End(EndSheetData);
    records.End(EndSheet);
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
