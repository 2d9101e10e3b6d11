#pragma once

#include <cstdint>

// Record types of the .xlsb parts that the reader looks at.
namespace Biff12Record {

// Sheet cells; the "short" forms leave out the column: it follows the cell before.
constexpr std::uint32_t RowHdr = 0;
constexpr std::uint32_t CellBlank = 1;
constexpr std::uint32_t CellRk = 2;
constexpr std::uint32_t CellError = 3;
constexpr std::uint32_t CellBool = 4;
constexpr std::uint32_t CellReal = 5;
constexpr std::uint32_t CellSt = 6;
constexpr std::uint32_t CellIsst = 7;
constexpr std::uint32_t FmlaString = 8;
constexpr std::uint32_t FmlaNum = 9;
constexpr std::uint32_t FmlaBool = 10;
constexpr std::uint32_t FmlaError = 11;
constexpr std::uint32_t ShortBlank = 12;
constexpr std::uint32_t ShortRk = 13;
constexpr std::uint32_t ShortError = 14;
constexpr std::uint32_t ShortBool = 15;
constexpr std::uint32_t ShortReal = 16;
constexpr std::uint32_t ShortSt = 17;
constexpr std::uint32_t ShortIsst = 18;
constexpr std::uint32_t CellRString = 62;
constexpr std::uint32_t EndSheet = 130;
constexpr std::uint32_t BeginAFilter = 161;
constexpr std::uint32_t MergeCell = 176;

// Workbook.
constexpr std::uint32_t EndBook = 132;
constexpr std::uint32_t WbProp = 153;
constexpr std::uint32_t BundleSh = 156;
constexpr std::uint32_t BookView = 158;

// Shared strings.
constexpr std::uint32_t SstItem = 19;

// Styles.
constexpr std::uint32_t Fmt = 44;
constexpr std::uint32_t Xf = 47;
constexpr std::uint32_t BeginCellXfs = 617;
constexpr std::uint32_t EndCellXfs = 618;

}  // namespace Biff12Record
