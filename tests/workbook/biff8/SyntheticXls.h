#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Small .xls files built byte by byte, for faults no spreadsheet program writes.
namespace SyntheticXls {

// Byte offsets in the compound file that CompoundFileWith writes for a stream below 64 KB.
constexpr int FatOffset = 512;        // sector 0: the allocation table
constexpr int DirectoryOffset = 1024; // sector 1: the directory
constexpr int StreamOffset = 1536;    // sectors 2 on: the stream

QByteArray U16(std::uint16_t AValue);
QByteArray U32(std::uint32_t AValue);
QByteArray F64(double AValue);
// A record: type, length, data.
QByteArray Record(std::uint16_t AType, const QByteArray& AData);
// A BIFF8 string: 16-bit count, flags, characters (compressed when all are Latin-1).
QByteArray String16(const QString& AText);
// The cell header of a cell record (0-based row and column as stored).
QByteArray Cell(int ARow, int ACol, int AXf);

// A BIFF8 workbook stream: BOF, the globals records, one BOUNDSHEET per sheet, EOF, then
// each sheet from its BOF to its EOF around its records.
// ABiff5 writes the Excel 5 form: its BOF version and sheet names as Latin-1 bytes.
QByteArray WorkbookStream(const QByteArray& AGlobals,
                          const std::vector<std::pair<QString, QByteArray>>& ASheets, bool ABiff5 = false);
// A version 3 compound file holding one stream, stored in regular sectors; a stream above
// 7 MB needs sector-index sectors beyond the header.
QByteArray CompoundFileWith(const QString& AStreamName, const QByteArray& AStream);
// Overwrites four bytes at AOffset with a little-endian value.
void Patch32(QByteArray& AData, int AOffset, std::uint32_t AValue);

}  // namespace SyntheticXls
