#include "Finance.h"

#include "KernelUserLink.h"
#include "LargeBuffers.h"
#include "Workbook.h"
#include "pvConstants.h"

TFinance::TFinance()
{
    FSearchCluster = std::make_unique<TCluster>(this);
    FRatesGrid = std::make_unique<TRatesGrid>();
    FRatesGrid->FFin = this;
    // Named by the text table as it stands now, so a translated table names it in its language.
    FAll = std::make_unique<TCluster>(this);
    FAll->Name = SAll;
    FFilters.push_back(FAll.get());
    FFormat = FormatSettings::System();
}

// The search cluster stays the kernel's even while a column lists it, so it is freed exactly
// once, with the kernel, after the columns that refer to it.
TFinance::~TFinance()
{
    // A large model leaves much free room in the heap: it goes back to the system, so the
    // next model does not stand on top of it.
    const bool large = std::size_t(InitialData.DataRowCount()) * std::size_t(InitialData.Width()) >= LargeModelCells;
    Clear(true);
    if (large)
        ReleaseFreeMemory();
}

TTimon* TFinance::NewRecord()
{
    TTimon& record = FRecords.Append();
    record.Filter = 1;
    FAll->Timons.push_back(&record);
    FTimons.push_back(&record);
    return &record;
}

void TFinance::Clear(bool AClearInitialData)
{
    // The period clusters belong to the date column, whose clusters go below.
    FBasePeriod = nullptr;
    FCurPeriod = nullptr;
    if (AClearInitialData) {
        InitialData.Clear();
        FParameterMoney = nullptr;
        FParameterTime = nullptr;
        // The candidate lists refer to the parameters freed here.
        FParametersTimePossible.clear();
        FParametersMoneyPossible.clear();
        FParameters.clear();
        // All and a search result handed to a column name a column that goes here.
        FAll->Parameter = nullptr;
        FSearchCluster->Parameter = nullptr;
        FParametersInitial.clear();
        FCols = 0;
        FRows = 0;
        FHeaderData.HeaderTop = -1;
    } else {
        for (const auto& parameter : FParametersInitial)
            parameter->ResetClusters();
    }
    FAll->Clear();
    FAll->Timons.shrink_to_fit();
    // Its sub-periods list records that go now.
    FAll->BasePeriod()->Clear();
    FAll->CurrentPeriod()->Clear();
    FTimons = {};
    FTimonRows = {};
    FRecords.Clear();
}

TKernelUserLink& TFinance::UserLink() const
{
    return FUserLink ? *FUserLink : DefaultKernelUserLink();
}
