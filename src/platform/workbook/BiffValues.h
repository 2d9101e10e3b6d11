#pragma once

#include <QString>

#include <cstdint>

// Cell values as the binary workbook formats (.xls and .xlsb) encode them.

// The number of an RK value: a 30-bit integer or the high bits of a double, optionally
// divided by 100.
double DecodeRkNumber(std::uint32_t ARk);
// The text of a cell error code, e.g. 0x07 -> "#DIV/0!".
QString BiffErrorText(std::uint8_t ACode);
