#include "CellReference.h"

namespace {

// Larger than any row or column of a sheet; parsing stops growing a value here.
constexpr int Cap = 10'000'000;

}  // namespace

bool ParseCellReference(QStringView AText, int& ARow, int& ACol)
{
    ARow = 0;
    ACol = 0;
    qsizetype i = 0;
    if (i < AText.size() && AText[i] == u'$')
        ++i;
    for (; i < AText.size(); ++i) {
        const char16_t c = AText[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        ACol = std::min(Cap, ACol * 26 + (c - u'A' + 1));
    }
    if (i < AText.size() && AText[i] == u'$')
        ++i;
    for (; i < AText.size(); ++i) {
        const char16_t c = AText[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        ARow = std::min(Cap, ARow * 10 + (c - u'0'));
    }
    return ARow > 0 || ACol > 0;
}

bool ParseRangeReference(QStringView AText, TXlsCellRange& ARange)
{
    const qsizetype colon = AText.indexOf(u':');
    const QStringView first = colon < 0 ? AText : AText.left(colon);
    const QStringView last = colon < 0 ? AText : AText.mid(colon + 1);
    return ParseCellReference(first, ARange.Top, ARange.Left)
           && ParseCellReference(last, ARange.Bottom, ARange.Right) && ARange.Top > 0 && ARange.Left > 0
           && ARange.Bottom > 0 && ARange.Right > 0;
}
