#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

// Builds .xlsb packages for tests: BIFF12 records written byte by byte, put into a copy of a
// real workbook in place of some of its parts.
namespace Xlsb {

QByteArray U8(std::uint8_t AValue);
QByteArray U32(std::uint32_t AValue);
QByteArray Double(double AValue);
QByteArray WideString(const QString& AText);
// The 8-byte cell header: column (0-based) and cell format index.
QByteArray Cell(std::uint32_t ACol, std::uint32_t AFormat = 0);
// The 4-byte header of the short cell records, which continue after the cell before.
QByteArray ShortCell(std::uint32_t AFormat = 0);
// First and last row, first and last column, 0-based.
QByteArray Range(std::uint32_t ATop, std::uint32_t ABottom, std::uint32_t ALeft, std::uint32_t ARight);
// A record: its type and size in the variable-length header, then the payload.
QByteArray Record(std::uint32_t AType, const QByteArray& APayload = {});
// A whole sheet part: begin sheet, the given records, end sheet.
QByteArray Sheet(const QByteArray& ARecords);

// The relationships of xl/workbook.bin to worksheets/sheet1.bin, styles.bin and the shared
// strings at ASharedStringsTarget.
QByteArray WorkbookRelationships(const char* ASharedStringsTarget);

// Writes ATarget as a copy of the package ASource with the parts of AReplaced in place of
// (or added to) its own.
void WritePackage(const QString& ASource, const QString& ATarget,
                  const std::map<QString, QByteArray>& AReplaced);

}  // namespace Xlsb
