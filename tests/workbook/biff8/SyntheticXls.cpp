#include "SyntheticXls.h"

#include <QtEndian>

#include <bit>

namespace SyntheticXls {

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
constexpr std::uint32_t Free = 0xFFFFFFFF;

QByteArray DirEntry(const QString& AName, std::uint8_t AType, std::uint32_t AChild, std::uint32_t AStart,
                    std::uint32_t ASize)
{
    QByteArray e(128, '\0');
    for (int i = 0; i < AName.size(); ++i)
        qToLittleEndian<std::uint16_t>(AName.at(i).unicode(), e.data() + 2 * i);
    qToLittleEndian<std::uint16_t>(AName.isEmpty() ? 0 : (AName.size() + 1) * 2, e.data() + 0x40);
    e[0x42] = char(AType);
    qToLittleEndian<std::uint32_t>(Free, e.data() + 0x44);
    qToLittleEndian<std::uint32_t>(Free, e.data() + 0x48);
    qToLittleEndian<std::uint32_t>(AChild, e.data() + 0x4C);
    qToLittleEndian<std::uint32_t>(AStart, e.data() + 0x74);
    qToLittleEndian<std::uint32_t>(ASize, e.data() + 0x78);
    return e;
}

}  // namespace

QByteArray U16(std::uint16_t AValue)
{
    QByteArray b(2, '\0');
    qToLittleEndian(AValue, b.data());
    return b;
}

QByteArray U32(std::uint32_t AValue)
{
    QByteArray b(4, '\0');
    qToLittleEndian(AValue, b.data());
    return b;
}

QByteArray F64(double AValue)
{
    QByteArray b(8, '\0');
    qToLittleEndian(std::bit_cast<std::uint64_t>(AValue), b.data());
    return b;
}

QByteArray Record(std::uint16_t AType, const QByteArray& AData)
{
    return U16(AType) + U16(std::uint16_t(AData.size())) + AData;
}

QByteArray String16(const QString& AText)
{
    bool wide = false;
    for (QChar c : AText)
        wide = wide || c.unicode() > 0xFF;
    QByteArray b = U16(std::uint16_t(AText.size())) + QByteArray(1, wide ? '\x01' : '\0');
    for (QChar c : AText)
        b += wide ? U16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return b;
}

QByteArray Cell(int ARow, int ACol, int AXf)
{
    return U16(std::uint16_t(ARow)) + U16(std::uint16_t(ACol)) + U16(std::uint16_t(AXf));
}

QByteArray WorkbookStream(const QByteArray& AGlobals, const std::vector<std::pair<QString, QByteArray>>& ASheets,
                          bool ABiff5)
{
    const QByteArray eof = Record(0x000A, {});
    const std::uint16_t version = ABiff5 ? 0x0500 : 0x0600;
    auto boundSheet = [ABiff5](std::uint32_t AOffset, const QString& AName) {
        const QByteArray name = ABiff5 ? QByteArray(1, char(AName.size())) + AName.toLatin1()
                                       : String16(AName).left(1) + String16(AName).mid(2);  // 8-bit count
        return Record(0x0085, U32(AOffset) + QByteArray(2, '\0') + name);
    };
    QByteArray globals = Record(0x0809, U16(version) + U16(0x0005) + QByteArray(12, '\0')) + AGlobals;
    qsizetype offset = globals.size() + eof.size();
    for (const auto& sheet : ASheets)
        offset += boundSheet(0, sheet.first).size();
    QByteArray sheets;
    for (const auto& sheet : ASheets) {
        globals += boundSheet(std::uint32_t(offset + sheets.size()), sheet.first);
        sheets += Record(0x0809, U16(version) + U16(0x0010) + QByteArray(12, '\0')) + sheet.second + eof;
    }
    return globals + eof + sheets;
}

QByteArray CompoundFileWith(const QString& AStreamName, const QByteArray& AStream)
{
    // Streams below 4,096 bytes would live in the mini stream: pad past the cutoff.
    QByteArray stream = AStream;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + 511) / 512);
    // Sectors: the allocation table, the sector index beyond the header's 109 entries, the
    // directory, the stream.
    int fatSectors = 1;
    int difatSectors = 0;
    for (;;) {
        const int total = fatSectors + difatSectors + 1 + streamSectors;
        const int fat = (total + 127) / 128;
        const int difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const int directory = fatSectors + difatSectors;
    const int firstStream = directory + 1;

    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    header.replace(0x18, 8, U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9));
    header.replace(0x20, 2, U16(6));
    header.replace(0x2C, 32,
                   U32(std::uint32_t(fatSectors)) + U32(std::uint32_t(directory)) + U32(0) + U32(4096) +
                       U32(EndOfChain) + U32(0) + U32(difatSectors ? std::uint32_t(fatSectors) : EndOfChain) +
                       U32(std::uint32_t(difatSectors)));
    for (int i = 0; i < 109; ++i)
        header.replace(0x4C + 4 * i, 4, U32(i < fatSectors ? std::uint32_t(i) : Free));

    QByteArray difat;
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < 127; ++i) {
            const int fat = 109 + d * 127 + i;
            difat += U32(fat < fatSectors ? std::uint32_t(fat) : Free);
        }
        difat += U32(d + 1 < difatSectors ? std::uint32_t(fatSectors + d + 1) : EndOfChain);
    }

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        fat += U32(FatSector);
    for (int i = 0; i < difatSectors; ++i)
        fat += U32(DifatSector);
    fat += U32(EndOfChain);  // the directory
    for (int i = 0; i < streamSectors; ++i)
        fat += U32(i + 1 < streamSectors ? std::uint32_t(firstStream + i + 1) : EndOfChain);
    while (fat.size() < fatSectors * 512)
        fat += U32(Free);

    const QByteArray entries = DirEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0) +
                               DirEntry(AStreamName, 2, Free, std::uint32_t(firstStream),
                                        std::uint32_t(stream.size())) +
                               DirEntry({}, 0, Free, 0, 0) + DirEntry({}, 0, Free, 0, 0);
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));
    return header + fat + difat + entries + stream;
}

void Patch32(QByteArray& AData, int AOffset, std::uint32_t AValue)
{
    qToLittleEndian(AValue, AData.data() + AOffset);
}

}  // namespace SyntheticXls
