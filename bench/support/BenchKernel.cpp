#include "BenchKernel.h"

#include "Finance.h"
#include "FormatSettings.h"

#include <stdexcept>

namespace {

TParameter* ParameterNamed(TFinance& AFin, const QString& AName)
{
    for (const auto& parameter : AFin.ParametersInitial()) {
        if (parameter->Name == AName)
            return parameter.get();
    }
    throw std::runtime_error("no column named \"" + AName.toStdString() + "\" in the source");
}

// What the Options dialog does on OK: time column first, then the used columns.
bool ApplySettings(TFinance& AFin, const TBenchSettings& ASettings)
{
    std::vector<TParameter*>& parameters = AFin.Parameters();
    parameters.clear();
    TParameter* time = ASettings.Time.isEmpty() ? nullptr : ParameterNamed(AFin, ASettings.Time);
    TParameter* money = ASettings.Money.isEmpty() ? nullptr : ParameterNamed(AFin, ASettings.Money);
    if (time) {
        time->ParameterType = ptDate;
        parameters.push_back(time);
    }
    if (money)
        money->ParameterType = ptSum;
    for (const QString& name : ASettings.Used) {
        TParameter* parameter = ParameterNamed(AFin, name);
        if (parameter != time && parameter != money)
            parameters.push_back(parameter);
    }
    AFin.SetParameterTime(time);
    AFin.SetParameterMoney(money);
    AFin.SetMoneyIndex(-1);
    return true;
}

}  // namespace

std::unique_ptr<TFinance> NewBenchKernel(const TBenchSettings& ASettings, const FormatSettings& AFormat)
{
    auto fin = std::make_unique<TFinance>();
    fin->SetFormat(AFormat);
    fin->OnShowSettings = [&ASettings](TFinance* AKernel) { return ApplySettings(*AKernel, ASettings); };
    return fin;
}
