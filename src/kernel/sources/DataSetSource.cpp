#include "Finance.h"

#include "Conversions.h"
#include "DataSet.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "pvConstants.h"

#include <QStringList>

#include <new>

namespace {

// Rows of the table, the header included: the first capacity, and the one it grows to.
constexpr int FirstCapacity = 1'000'000;
constexpr int FinalCapacity = 10'000'000;

}  // namespace

bool TFinance::LoadFromDataSet(TDataSet& ADataSet, QObject* AForm, bool AShowSettings)
{
    Clear(true);
    try {
        ReadDataSet(ADataSet);
    } catch (const std::bad_alloc&) {
        Clear(true);
        UserLink().ShowFileCannotBeOpened(NotEnoughMemoryReason());
        return false;
    }
    return LoadFromArray(AForm, AShowSettings);
}

void TFinance::ReadDataSet(TDataSet& ADataSet)
{
    ADataSet.First();
    const int fieldCount = ADataSet.FieldCount();
    QStringList header;
    header.reserve(fieldCount);
    for (int k = 0; k < fieldCount; ++k)
        header << ADataSet.FieldName(k);
    InitialData.Reset(header, fieldCount, FirstCapacity - 1);
    int capacity = FirstCapacity;
    int rows = 1;
    for (; !ADataSet.Eof(); ADataSet.Next()) {
        if (rows == capacity) {
            if (capacity == FinalCapacity) {
                // Dropping the rest would give figures that look complete but are not.
                InitialData.Clear();
                throw DataAccessError(SQueryTooLarge.arg(CountToStr(FinalCapacity - 1, Format())).toStdString());
            }
            capacity = FinalCapacity;
            InitialData.ReserveRows(capacity - 1);
        }
        const int row = InitialData.AppendRow();
        for (int k = 0; k < fieldCount; ++k)
            InitialData.SetCellId(row, k, InitialData.Intern(ADataSet.FieldText(k)));
        ++rows;
    }
    InitialData.SetRowCount(rows);
}
