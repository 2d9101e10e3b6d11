#include "BiffValues.h"

#include <bit>

double DecodeRkNumber(std::uint32_t ARk)
{
    double value;
    if (ARk & 0x02) {
        value = double(std::int32_t(ARk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(ARk & 0xFFFFFFFCu) << 32;
        value = std::bit_cast<double>(bits);
    }
    return (ARk & 0x01) ? value / 100 : value;
}

QString BiffErrorText(std::uint8_t ACode)
{
    switch (ACode) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return QStringLiteral("#N/A");
    }
}
