/*
 * Loads a kernel from a table read from a data set or taken from a query. Both go through
 * LoadFromRecords, which clears the kernel, fills InitialData and passes it on to LoadFromArray.
 */
#include "Finance.h"

#include "DataSetTable.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "QueryReading.h"

#include <new>

template <typename TReadTable>
bool TFinance::LoadFromRecords(const TReadTable& AReadTable, QObject* AForm, bool AShowSettings)
{
    Clear(true);
    try {
        AReadTable(InitialData);
    } catch (const std::bad_alloc&) {
        // Running out of memory mid-read clears the partial table before the user is told.
        Clear(true);
        UserLink().ShowFileCannotBeOpened(NotEnoughMemoryReason());
        return false;
    }
    return LoadFromArray(AForm, AShowSettings);
}

bool TFinance::LoadFromDataSet(TDataSet& ADataSet, QObject* AForm, bool AShowSettings)
{
    return LoadFromRecords([&](TStringTable& ATable) { ReadDataSetTable(ADataSet, Format(), ATable); }, AForm,
                           AShowSettings);
}

bool TFinance::LoadFromQuery(TQueryReading& AQuery, QObject* AForm, bool AShowSettings)
{
    return LoadFromRecords([&AQuery](TStringTable& ATable) { ATable = AQuery.TakeTable(); }, AForm, AShowSettings);
}
