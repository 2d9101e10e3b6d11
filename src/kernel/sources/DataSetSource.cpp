#include "Finance.h"

#include "DataSetTable.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"

#include <new>

bool TFinance::LoadFromDataSet(TDataSet& ADataSet, QObject* AForm, bool AShowSettings)
{
    Clear(true);
    try {
        ReadDataSetTable(ADataSet, Format(), InitialData);
    } catch (const std::bad_alloc&) {
        Clear(true);
        UserLink().ShowFileCannotBeOpened(NotEnoughMemoryReason());
        return false;
    }
    return LoadFromArray(AForm, AShowSettings);
}
