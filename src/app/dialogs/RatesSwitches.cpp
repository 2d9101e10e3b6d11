/*
 * Before LoadFromArray rebuilds the catalogue, each rate's Valid flag is recorded by array
 * position and rate name; afterwards the flags are written back to rates of the same name in the
 * array at the same index.
 */
#include "RatesSwitches.h"

#include "Finance.h"
#include "Rates.h"

TRatesSwitches::TRatesSwitches(const TRatesGrid& ARates)
{
    for (const TRatesArray* array : ARates.List()) {
        QHash<QString, bool>& valid = FValid.emplace_back();
        for (const auto& rate : array->Rates)
            valid.insert(rate->Name, rate->Valid);
    }
}

void TRatesSwitches::ApplyTo(TRatesGrid& ARates) const
{
    const std::vector<TRatesArray*>& arrays = ARates.List();
    // Arrays beyond the shorter list, and names not recorded, keep their rebuilt flags.
    for (std::size_t i = 0; i < arrays.size() && i < FValid.size(); ++i) {
        for (const auto& rate : arrays[i]->Rates) {
            const auto valid = FValid[i].constFind(rate->Name);
            if (valid != FValid[i].constEnd())
                rate->Valid = *valid;
        }
    }
}

bool RebuildModel(TFinance& AKernel, QObject* AForm)
{
    const TRatesSwitches switches(AKernel.RatesGrid());
    const bool built = AKernel.LoadFromArray(AForm, false);
    switches.ApplyTo(AKernel.RatesGrid());
    return built;
}
