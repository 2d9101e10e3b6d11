#include "FuzzWorkbook.h"
#include "NumberFormat.h"

#include <cstring>

// The input: a value kind byte, eight bytes of a double, then the format string in UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 9)
        return 0;
    TCellValue value;
    value.Kind = static_cast<TCellKind>(AData[0] % 5);
    std::memcpy(&value.Number, AData + 1, sizeof(double));
    const QString format = QString::fromUtf8(reinterpret_cast<const char*>(AData + 9), qsizetype(ASize - 9));
    value.Text = format.left(8);
    FormatShowsDateOrTime(format);
    BuiltInNumberFormat(AData[0]);
    for (bool date1904 : {false, true})
        FormatCellValue(value, format, date1904, FuzzFormatSettings());
    return 0;
}
