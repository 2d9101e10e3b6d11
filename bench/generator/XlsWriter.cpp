/*
 * Writes the register sheet as a BIFF8 .xls file. WorkbookStream turns the sheet's cells into a
 * stream of records: a global part with the number formats, three cell formats, the sheet's
 * BOUNDSHEET record and the shared strings, then the sheet part with one record per non-empty
 * cell. CompoundFile wraps that stream in a compound document, and WriteXlsRegister checks the row
 * limit and saves the bytes through QSaveFile.
 */
#include "XlsWriter.h"

#include "ByteWriter.h"
#include "RegisterSheet.h"

#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Record types, as the format defines them.
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Bof = 0x0809;
// The most data a record carries; more goes into CONTINUE records.
constexpr qsizetype MaxRecordData = 8224;

// Custom number format ids; the XF records refer to the formats by these ids.
constexpr std::uint16_t DateFormatId = 164;
constexpr std::uint16_t MoneyFormatId = 165;

// A string as BIFF8 writes one: its count (16 bits with ALongCount, else 8), a flag (8-bit
// characters when every one is Latin-1, else UTF-16), its characters.
TByteWriter& String(TByteWriter& AData, const QString& AText, bool ALongCount)
{
    // Sheet names take an 8-bit count; shared strings and formats take a 16-bit one.
    if (ALongCount)
        AData.U16(std::uint16_t(AText.size()));
    else
        AData.U8(std::uint8_t(AText.size()));
    // Latin-1 text fits the 8-bit form, one byte per character; otherwise every character is
    // written as UTF-16.
    const bool latin1 = std::all_of(AText.begin(), AText.end(), [](QChar AChar) { return AChar.unicode() < 0x100; });
    AData.U8(latin1 ? 0 : 1);
    return latin1 ? AData.Append(AText.toLatin1()) : AData.Utf16(AText);
}

void Record(TByteWriter& AStream, std::uint16_t AType, const QByteArray& AData)
{
    // Each record is its type, its data length in 16 bits, and its data.
    AStream.U16(AType).U16(std::uint16_t(AData.size())).Append(AData);
}

QByteArray BofData(std::uint16_t AKind)
{
    TByteWriter data;
    data.U16(0x0600).U16(AKind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
    return data.Data();
}

// The shared strings: whole strings in the SST record and as many CONTINUE records as they
// need, none cut in two.
void SharedStrings(TByteWriter& AStream, const QStringList& AStrings)
{
    TByteWriter record;
    // The SST starts with two counts, both set to the number of strings in the list.
    record.U32(std::uint32_t(AStrings.size())).U32(std::uint32_t(AStrings.size()));
    std::uint16_t type = Sst;
    for (const QString& text : AStrings) {
        TByteWriter item;
        String(item, text, true);
        // Before a string would push the record past the limit, the record so far is written and a
        // CONTINUE record begins, so each string stays whole; the 8 count bytes are part of the
        // first record's size.
        if (record.Data().size() + item.Data().size() > MaxRecordData) {
            Record(AStream, type, record.Data());
            record = TByteWriter();
            type = Continue;
        }
        record.Append(item.Data());
    }
    Record(AStream, type, record.Data());
}

QByteArray WorkbookStream(const TRegisterSheet& ASheet)
{
    TByteWriter stream;
    Record(stream, Bof, BofData(0x0005));
    for (const auto& [id, format] : {std::pair{DateFormatId, TRegisterSheet::DateFormat()},
                                     std::pair{MoneyFormatId, TRegisterSheet::MoneyFormat()}}) {
        TByteWriter data;
        Record(stream, Format, String(data.U16(id), format, true).Data());
    }
    // The cell formats 0, 1 and 2 show numbers, dates and amounts.
    for (const std::uint16_t format : {std::uint16_t(0), DateFormatId, MoneyFormatId})
        Record(stream, Xf, TByteWriter().U16(0).U16(format).U16(0x0001).U16(0x0020).U16(0).U32(0).U32(0).U16(0x20C0).Data());
    // The offset of the BOUNDSHEET record, kept so its sheet offset can be filled in once the
    // sheet's start is known.
    const qsizetype boundSheet = stream.Data().size();
    TByteWriter boundSheetData;
    // Four zero bytes hold the sheet offset for now.
    Record(stream, BoundSheet, String(boundSheetData.U32(0).U8(0).U8(0), QStringLiteral("Sales"), false).Data());
    SharedStrings(stream, ASheet.Strings());
    Record(stream, Eof, {});

    // The sheet's place in the stream, in the BOUNDSHEET record written before it.
    const auto sheetStart = std::uint32_t(stream.Data().size());
    // Adding 4 skips the record's type and length to reach its first data field.
    std::memcpy(stream.Data().data() + boundSheet + 4, &sheetStart, sizeof sheetStart);
    Record(stream, Bof, BofData(0x0010));
    for (int row = 0; row < ASheet.RowCount(); ++row) {
        for (int col = 0; col < ASheet.ColCount(); ++col) {
            const TRegisterCell cell = ASheet.Cell(row, col);
            if (cell.Kind == TRegisterCell::TKind::Empty)
                continue;
            TByteWriter data;
            // The cell format written is the TCellFormat value, so its order General, Date, Money
            // must match the order of the three XF records.
            data.U16(std::uint16_t(row)).U16(std::uint16_t(col)).U16(std::uint16_t(cell.Format));
            if (cell.Kind == TRegisterCell::TKind::Text)
                Record(stream, LabelSst, data.U32(std::uint32_t(cell.Text)).Data());
            else
                Record(stream, Number, data.Double(cell.Number).Data());
        }
    }
    Record(stream, Eof, {});
    return std::move(stream.Data());
}

// A version 3 compound file (512-byte sectors) holding the stream "Workbook": the stream's
// sectors, one directory sector, the allocation table's sectors and, for a table of more than
// 109 sectors, the sectors that list them.
QByteArray CompoundFile(const QByteArray& AStream)
{
    constexpr std::uint32_t SectorSize = 512;
    constexpr std::uint32_t PerSector = SectorSize / 4;
    constexpr std::uint32_t HeaderFatSectors = 109;
    constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
    constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
    constexpr std::uint32_t FatSector = 0xFFFFFFFD;
    constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
    constexpr std::uint32_t NoStream = 0xFFFFFFFF;

    // Sector n of the stream is file sector n; the directory follows, then the allocation table,
    // then the sectors listing it.
    const auto streamSectors = std::uint32_t((AStream.size() + SectorSize - 1) / SectorSize);
    const std::uint32_t directory = streamSectors;
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    // The table must cover every sector, including its own and the listing sectors, so it grows
    // until it does. A 1,000,000-byte stream needs 1954 sectors: 15 table sectors cover 1920 of
    // 1970, while 16 cover 2048 of 1971, so 16 are used and none are listed outside the header.
    for (;;) {
        // Beyond the 109 in the header, each listing sector names 127 table sectors and ends with
        // a link to the next.
        difatSectors = fatSectors > HeaderFatSectors ? (fatSectors - HeaderFatSectors + PerSector - 2) / (PerSector - 1) : 0;
        const std::uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        if (fatSectors * PerSector >= total)
            break;
        ++fatSectors;
    }
    const std::uint32_t firstFat = directory + 1;
    const std::uint32_t firstDifat = firstFat + fatSectors;

    std::vector<std::uint32_t> fat(std::size_t(fatSectors) * PerSector, FreeSector);
    for (std::uint32_t s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? s + 1 : EndOfChain;
    fat[directory] = EndOfChain;
    for (std::uint32_t s = 0; s < fatSectors; ++s)
        fat[firstFat + s] = FatSector;
    for (std::uint32_t s = 0; s < difatSectors; ++s)
        fat[firstDifat + s] = DifatSector;

    TByteWriter file;
    // The header takes exactly 512 bytes, so sector 0 starts right after it.
    file.U32(0xE011CFD0).U32(0xE11AB1A1).Append(QByteArray(16, '\0'));
    file.U16(0x003E).U16(3).U16(0xFFFE).U16(9).U16(6).Append(QByteArray(6, '\0'));
    file.U32(0).U32(fatSectors).U32(directory).U32(0).U32(4096).U32(EndOfChain).U32(0);
    file.U32(difatSectors ? firstDifat : EndOfChain).U32(difatSectors);
    for (std::uint32_t i = 0; i < HeaderFatSectors; ++i)
        file.U32(i < fatSectors ? firstFat + i : FreeSector);

    QByteArray stream = AStream;
    stream.append(QByteArray(qsizetype(streamSectors) * SectorSize - stream.size(), '\0'));
    file.Append(stream);

    const auto entry = [&file](const QString& AName, std::uint8_t AType, std::uint32_t AChild, std::uint32_t AStart,
                               std::uint32_t ASize) {
        QByteArray name(64, '\0');
        std::memcpy(name.data(), AName.utf16(), std::size_t(AName.size()) * 2);
        // The name length counts its terminating zero character, which the zeroed 64-byte buffer
        // supplies.
        file.Append(name).U16(AName.isEmpty() ? 0 : std::uint16_t((AName.size() + 1) * 2));
        file.U8(AType).U8(1).U32(NoStream).U32(NoStream).U32(AChild).Append(QByteArray(16, '\0'));
        file.U32(0).Append(QByteArray(16, '\0')).U32(AStart).U32(ASize).U32(0);
    };
    // The root's child is entry 1, the Workbook stream; two empty entries fill the 512-byte
    // directory sector at 128 bytes each.
    entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, NoStream, 0, std::uint32_t(AStream.size()));
    entry(QString(), 0, NoStream, 0, 0);
    entry(QString(), 0, NoStream, 0, 0);

    // Written in sector order right after the directory, which puts the table at firstFat, as the
    // header and the table itself claim.
    for (const std::uint32_t next : fat)
        file.U32(next);
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < PerSector - 1; ++i) {
            const std::uint32_t listed = HeaderFatSectors + d * (PerSector - 1) + i;
            file.U32(listed < fatSectors ? firstFat + listed : FreeSector);
        }
        file.U32(d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }
    return std::move(file.Data());
}

}  // namespace

void WriteXlsRegister(const QString& AFileName, const TRegisterSheet& ASheet)
{
    if (ASheet.RowCount() > XlsMaxRows)
        throw std::runtime_error("An .xls sheet holds at most 65,536 rows: ask for at most 65,535 with --rows");
    const QByteArray bytes = CompoundFile(WorkbookStream(ASheet));
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
}
