#pragma once

#include <cstdint>

// Record types of the BIFF5 and BIFF8 workbook streams that the reader looks at.
namespace BiffRecord {

constexpr std::uint16_t Bof = 0x0809;
constexpr std::uint16_t Bof2 = 0x0009;  // the BOF of Excel 2 to 4 files
constexpr std::uint16_t Bof3 = 0x0209;
constexpr std::uint16_t Bof4 = 0x0409;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t CodePage = 0x0042;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t Window1 = 0x003D;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t Name = 0x0018;

constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t Blank = 0x0201;
constexpr std::uint16_t MulBlank = 0x00BE;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t String = 0x0207;
constexpr std::uint16_t MergedCells = 0x00E5;

}  // namespace BiffRecord

// The version field of a BOF record and its substream kinds.
namespace BiffBof {

constexpr std::uint16_t Biff5 = 0x0500;
constexpr std::uint16_t Biff8 = 0x0600;
constexpr std::uint16_t Globals = 0x0005;
constexpr std::uint16_t Worksheet = 0x0010;

}  // namespace BiffBof
