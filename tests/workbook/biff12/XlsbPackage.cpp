/*
 * Turns numbers, UTF-16 text and cell headers into little-endian bytes and frames them as BIFF12
 * records, each with a variable-length type and size header. Whole parts, such as a sheet
 * bracketed by its begin and end records or a relationships file, are then swapped into a copy of
 * an existing .xlsb package, so a test needs to write only the parts it cares about.
 */
#include "XlsbPackage.h"

#include "ZipParts.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Xlsb {

namespace {

template <typename T>
QByteArray LittleEndian(T AValue)
{
    // qToLittleEndian fills all sizeof(T) bytes, so the uninitialized buffer ends fully written,
    // in the same byte order on any host.
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(AValue, bytes.data());
    return bytes;
}

}  // namespace

QByteArray U8(std::uint8_t AValue)
{
    return QByteArray(1, char(AValue));
}

QByteArray U32(std::uint32_t AValue)
{
    return LittleEndian(AValue);
}

QByteArray Double(double AValue)
{
    std::uint64_t bits;
    // Copying the IEEE 754 bits into an integer lets them be byte-swapped like any other integer.
    std::memcpy(&bits, &AValue, sizeof bits);
    return LittleEndian(bits);
}

QByteArray WideString(const QString& AText)
{
    // The count is in UTF-16 code units, not characters: a character outside the Basic
    // Multilingual Plane counts as 2 and writes two units.
    QByteArray bytes = U32(std::uint32_t(AText.size()));
    for (const QChar c : AText)
        bytes += LittleEndian(std::uint16_t(c.unicode()));
    return bytes;
}

QByteArray Cell(std::uint32_t ACol, std::uint32_t AFormat)
{
    return U32(ACol) + U32(AFormat);
}

QByteArray ShortCell(std::uint32_t AFormat)
{
    return U32(AFormat);
}

QByteArray Range(std::uint32_t ATop, std::uint32_t ABottom, std::uint32_t ALeft, std::uint32_t ARight)
{
    return U32(ATop) + U32(ABottom) + U32(ALeft) + U32(ARight);
}

QByteArray Record(std::uint32_t AType, const QByteArray& APayload)
{
    QByteArray bytes;
    // Types below 0x80 take one byte. Larger ones put their low seven bits with the high bit set,
    // then the rest in a second byte, so 129 becomes 0x81 0x01.
    bytes += char(AType < 0x80 ? AType : (AType & 0x7F) | 0x80);
    if (AType >= 0x80)
        bytes += char(AType >> 7);
    auto size = std::uint32_t(APayload.size());
    // The size goes out seven bits at a time, lowest first, with the high bit set while more
    // follow: 200 becomes 0xC8 0x01. The do-while still writes a single 0 byte for an empty
    // payload.
    do {
        const auto byte = std::uint8_t(size & 0x7F);
        size >>= 7;
        bytes += char(size ? byte | 0x80 : byte);
    } while (size);
    return bytes + APayload;
}

QByteArray Sheet(const QByteArray& ARecords)
{
    return Record(129) + ARecords + Record(130);
}

QByteArray WorkbookRelationships(const char* ASharedStringsTarget)
{
    // The target text is spliced into the attribute as given, without XML escaping.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.bin"/>
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.bin"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target=")")
           + ASharedStringsTarget + "\"/>\n</Relationships>";
}

void WritePackage(const QString& ASource, const QString& ATarget,
                  const std::map<QString, QByteArray>& AReplaced)
{
    ZipParts::TParts parts = ZipParts::Read(ASource);
    // std::map visits the names in sorted order. A part whose name matches exactly is replaced
    // where it stands, keeping its place in the archive; other parts are appended in that order.
    for (const auto& [name, content] : AReplaced) {
        const auto part = std::find_if(parts.begin(), parts.end(),
                                       [&](const auto& AItem) { return AItem.first == name; });
        if (part != parts.end())
            part->second = content;
        else
            parts.emplace_back(name, content);
    }
    ZipParts::Write(ATarget, parts);
}

}  // namespace Xlsb
