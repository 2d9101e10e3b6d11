#include "CategoricalColumn.h"

#include "KernelTypes.h"
#include "StringTable.h"
#include "pvConstants.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

// Past this many counted cells with two values seen, the answer no longer changes much.
constexpr int ScanLimit = 100;

}  // namespace

bool IsCategoricalColumn(const TStringTable& ATable, int AColumn)
{
    const QLocale locale;
    // Cells are interned: each distinct cell text is looked at once, then known by its id.
    QHash<TStringTable::TTextId, bool> isCountedById;
    QSet<QString> distinct;
    int counted = 0;
    // A column of one value repeats the id of the row before; it is not looked up again.
    TStringTable::TTextId lastId = 0;
    bool isLastCounted = false;
    for (int row = 1; row < ATable.RowCount(); ++row) {
        const TStringTable::TTextId id = ATable.CellId(row, AColumn);
        if (row == 1 || id != lastId) {
            auto known = isCountedById.constFind(id);
            if (known == isCountedById.constEnd()) {
                const QStringView text = ATable.Text(id);
                const bool isCounted = text != NoValueCell;
                if (isCounted)
                    distinct.insert(locale.toLower(text.toString()));
                known = isCountedById.insert(id, isCounted);
            }
            lastId = id;
            isLastCounted = known.value();
        }
        if (!isLastCounted)
            continue;
        ++counted;
        if (counted > ScanLimit && distinct.size() > 1)
            break;
    }
    if (counted < MinClusterCount)
        return true;
    const auto distinctCount = double(distinct.size());
    return distinct.size() != 1 && (counted - distinctCount) / distinctCount > 0.2;
}
