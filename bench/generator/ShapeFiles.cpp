#include "ShapeFiles.h"

#include "RegisterFields.h"

#include <cstdint>
#include <string>

namespace {

// Spreads 0, 1, 2, ... over eight digits without repeating one below 10^8 (the factor has no
// common divisor with 10^8), so that texts made from them do not come in sorted order.
long long Scattered(long long AValue)
{
    return (AValue * 2654435761LL) % 100000000LL;
}

}  // namespace

void WriteDistinctNotes(const QString& AFileName, int ARows, int ANotes, QDate AEndDate)
{
    const std::vector<std::string>& regions = RegionNames();
    const TRegisterDays days(AEndDate);
    TRandom random(19700101);
    std::string text = "Date;Amount;Region;Note\n";
    text.reserve(std::size_t(ARows) * 48);
    for (int row = 0; row < ARows; ++row) {
        days.AppendDateAndAmount(text, random);
        text += regions[random.Below(int(regions.size()))];
        // Drawn in both cases, so that the dates, amounts and regions do not depend on ANotes.
        const int note = random.Below(ANotes > 0 ? ANotes : 1);
        text += ";INV-";
        AppendNumber(text, Scattered(ANotes > 0 ? note : row), 8);
        text += '\n';
    }
    WriteTextFile(AFileName, text);
}

void WriteWideTable(const QString& AFileName, int ARows, int AColumns)
{
    std::string text;
    text.reserve(std::size_t(ARows) * std::size_t(AColumns) * 14);
    for (int column = 1; column <= AColumns; ++column) {
        text += "Column ";
        AppendNumber(text, column);
        text += column < AColumns ? ';' : '\n';
    }
    long long cell = 0;
    for (int row = 0; row < ARows; ++row) {
        for (int column = 0; column < AColumns; ++column, ++cell) {
            TRandom place{std::uint64_t(cell)};
            const std::uint64_t draw = place.Next();
            if (draw % 10 == 0) {
                text += "Common ";
                AppendNumber(text, (long long)(draw / 10 % 50), 2);
            } else {
                text += "Item ";
                AppendNumber(text, Scattered(cell), 8);
            }
            text += column + 1 < AColumns ? ';' : '\n';
        }
    }
    WriteTextFile(AFileName, text);
}
