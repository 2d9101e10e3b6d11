#include "SyntheticXls.h"

#include <QtEndian>

#include <bit>

namespace SyntheticXls {

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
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

QByteArray WorkbookStream(const QByteArray& AGlobals, const std::vector<std::pair<QString, QByteArray>>& ASheets)
{
    const QByteArray eof = Record(0x000A, {});
    auto boundSheet = [](std::uint32_t AOffset, const QString& AName) {
        const QByteArray name = String16(AName);
        return Record(0x0085, U32(AOffset) + QByteArray(2, '\0') + name.left(1) + name.mid(2));  // 8-bit count
    };
    QByteArray globals = Record(0x0809, U16(0x0600) + U16(0x0005) + QByteArray(12, '\0')) + AGlobals;
    qsizetype offset = globals.size() + eof.size();
    for (const auto& sheet : ASheets)
        offset += boundSheet(0, sheet.first).size();
    QByteArray sheets;
    for (const auto& sheet : ASheets) {
        globals += boundSheet(std::uint32_t(offset + sheets.size()), sheet.first);
        sheets += Record(0x0809, U16(0x0600) + U16(0x0010) + QByteArray(12, '\0')) + sheet.second + eof;
    }
    return globals + eof + sheets;
}

QByteArray CompoundFileWith(const QString& AStreamName, const QByteArray& AStream)
{
    // Streams below 4,096 bytes would live in the mini stream: pad past the cutoff.
    QByteArray stream = AStream;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const int sectors = int((stream.size() + 511) / 512);

    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    header.replace(0x18, 8, U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9));
    header.replace(0x20, 2, U16(6));
    header.replace(0x2C, 28,
                   U32(1) + U32(1) + U32(0) + U32(4096) + U32(EndOfChain) + U32(0) + U32(EndOfChain));
    header.replace(0x48, 4, U32(0));
    header.replace(0x4C, 4, U32(0));
    for (int i = 1; i < 109; ++i)
        header.replace(0x4C + 4 * i, 4, U32(Free));

    QByteArray fat = U32(FatSector) + U32(EndOfChain);
    for (int i = 0; i < sectors; ++i)
        fat += U32(i + 1 < sectors ? std::uint32_t(i + 3) : EndOfChain);
    while (fat.size() < 512)
        fat += U32(Free);

    QByteArray directory = DirEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0) +
                           DirEntry(AStreamName, 2, Free, 2, std::uint32_t(stream.size())) +
                           DirEntry({}, 0, Free, 0, 0) + DirEntry({}, 0, Free, 0, 0);
    stream.append(QByteArray(sectors * 512 - stream.size(), '\0'));
    return header + fat.left(512) + directory + stream;
}

void Patch32(QByteArray& AData, int AOffset, std::uint32_t AValue)
{
    qToLittleEndian(AValue, AData.data() + AOffset);
}

}  // namespace SyntheticXls
