#include "CellReference.h"

#include <algorithm>

namespace {

// Larger than any row or column of a sheet; parsing stops growing a value here.
constexpr int Cap = 10'000'000;

}  // namespace

bool ParseCellReference(QByteArrayView AText, int& ARow, int& ACol)
{
    ARow = 0;
    ACol = 0;
    qsizetype i = 0;
    if (i < AText.size() && AText[i] == '$')
        ++i;
    for (; i < AText.size(); ++i) {
        char c = AText[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        ACol = std::min(Cap, ACol * 26 + (c - 'A' + 1));
    }
    if (i < AText.size() && AText[i] == '$')
        ++i;
    for (; i < AText.size(); ++i) {
        const char c = AText[i];
        if (c < '0' || c > '9')
            return false;
        ARow = std::min(Cap, ARow * 10 + (c - '0'));
    }
    return ARow > 0 || ACol > 0;
}

bool ParseRangeReference(QByteArrayView AText, TXlsCellRange& ARange)
{
    const qsizetype colon = AText.indexOf(':');
    const QByteArrayView first = colon < 0 ? AText : AText.first(colon);
    const QByteArrayView last = colon < 0 ? AText : AText.sliced(colon + 1);
    return ParseCellReference(first, ARange.Top, ARange.Left)
           && ParseCellReference(last, ARange.Bottom, ARange.Right) && ARange.Top > 0 && ARange.Left > 0
           && ARange.Bottom > 0 && ARange.Right > 0;
}
