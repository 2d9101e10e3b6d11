#include "DataSetTable.h"

#include "DataSet.h"
#include "StringTable.h"

#include <QStringList>

namespace {

// Rows of the table, the header included: the first capacity, and the one it grows to.
constexpr int FirstCapacity = 1'000'000;
constexpr int FinalCapacity = MaxDataSetRecords + 1;

}  // namespace

void ReadDataSetTable(TDataSet& ADataSet, TStringTable& ATable)
{
    ADataSet.First();
    const int fieldCount = ADataSet.FieldCount();
    QStringList header;
    header.reserve(fieldCount);
    for (int k = 0; k < fieldCount; ++k)
        header << ADataSet.FieldName(k);
    ATable.Reset(header, fieldCount, FirstCapacity - 1);
    int capacity = FirstCapacity;
    int rows = 1;
    for (; !ADataSet.Eof(); ADataSet.Next()) {
        if (rows == capacity) {
            if (capacity == FinalCapacity) {
                ATable.Clear();
                throw DataAccessError(
                    QStringLiteral("The query returns more than %1 records, the most the program can "
                                   "analyse. Narrow the query (for example with WHERE) and open it again.")
                        .arg(MaxDataSetRecords)
                        .toStdString());
            }
            capacity = FinalCapacity;
            ATable.ReserveRows(capacity - 1);
        }
        const int row = ATable.AppendRow();
        for (int k = 0; k < fieldCount; ++k)
            ATable.SetCellId(row, k, ATable.Intern(ADataSet.FieldText(k)));
        ++rows;
    }
    ATable.SetRowCount(rows);
}
