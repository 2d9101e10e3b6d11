// The time and money columns of the Options dialog: their lists, the roles the kernel
// takes while the dialog previews them, and the commit of the kernel's settings.

#include "fTimeMoney.h"

#include "ui_fTimeMoney.h"

#include "Finance.h"
#include "Rates.h"
#include "RatesSettingsModel.h"
#include "SameText.h"
#include "pvConstants.h"

#include <algorithm>

void TfmTimeMoney::FillRoleList(TRole ARole)
{
    const TRoleControls controls = Controls(ARole);
    controls.List->addItem(SDoNotUse);
    for (TParameter* parameter : Candidates(ARole))
        controls.List->addItem(parameter->Name, QVariant::fromValue(static_cast<void*>(parameter)));
    // Until the kernel's own columns are selected (SetRole), a role in use shows its first
    // time candidate or its last money candidate.
    const bool isUsed = ARole == TRole::Time ? Fin->IsTimeUsed() : Fin->IsMoneyUsed();
    const int count = controls.List->count();
    if (isUsed && count > 1)
        controls.List->setCurrentIndex(ARole == TRole::Time ? 1 : count - 1);
    else
        controls.List->setCurrentIndex(0);
}

void TfmTimeMoney::SetTimeMoney()
{
    SetRole(TRole::Time);
    SetRole(TRole::Money);
}

// The kernel's column of a role selected and checked, or "Do not use" where it has none.
void TfmTimeMoney::SetRole(TRole ARole)
{
    const TRoleControls controls = Controls(ARole);
    TParameter* parameter = RoleParameter(ARole);
    if (Candidates(ARole).empty()) {
        controls.List->setCurrentIndex(0);
    } else if (parameter) {
        for (int i = 0; i < controls.List->count(); ++i) {
            if (SameText(controls.List->itemText(i), parameter->Name)) {
                controls.List->setCurrentIndex(i);
                break;
            }
        }
        if (QListWidgetItem* item = ColumnItem(parameter->Name))
            item->setCheckState(Qt::Checked);
    }
    controls.DoNotUse->setChecked(parameter == nullptr);
}

// The rates grid shows the catalogue of the roles chosen in the dialog; the kernel keeps its
// own roles until the commit.
void TfmTimeMoney::SynchronizeTimeMoney()
{
    if (!Fin)
        return;
    struct TRolesRestore {
        TFinance& Kernel;
        TParameter* Time;
        TParameter* Money;
        ~TRolesRestore()
        {
            Kernel.SetParameterTime(Time);
            Kernel.SetParameterMoney(Money);
        }
    } restore{*Fin, Fin->ParameterTime(), Fin->ParameterMoney()};
    for (const TRole role : {TRole::Time, TRole::Money}) {
        const TRoleControls controls = Controls(role);
        if (controls.List->currentIndex() < 0)
            continue;
        SetRoleParameter(role, controls.DoNotUse->isChecked()
                                   ? nullptr
                                   : ParameterOf(controls.List, controls.List->currentIndex()));
    }
    if (!FIsFormInitialization) {
        Fin->RatesGrid().InitializeRates();
        FRatesRebuilt = true;
    }
    FRatesModel->SetRates(&Fin->RatesGrid());
}

bool TfmTimeMoney::CommitKernelSettings()
{
    if (!Fin || !IsAnyColumnChecked())
        return false;
    const std::vector<TParameter*> previous = Fin->Parameters();
    const bool isTimeUsed = !FUi->chbTimeDoNotUse->isChecked();
    std::vector<TParameter*> used;
    bool hasNewColumn = false;
    QListWidget* list = FUi->lbParameters;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        TParameter* parameter = ParameterOf(item);
        used.push_back(parameter);
        // The time column leads whatever its place in the list.
        if (i > 0 && isTimeUsed && parameter->Name == FUi->cbTime->currentText())
            std::rotate(used.begin(), used.end() - 1, used.end());
        if (std::find(previous.begin(), previous.end(), parameter) == previous.end())
            hasNewColumn = true;
    }
    Fin->Parameters() = used;

    // A column that loses its role is grouped by its values again, like any other column.
    TParameter* oldTime = Fin->ParameterTime();
    TParameter* newTime = isTimeUsed ? ParameterOf(FUi->cbTime, FUi->cbTime->currentIndex()) : nullptr;
    if (oldTime && oldTime != newTime)
        oldTime->ParameterType = ptString;
    Fin->SetParameterTime(newTime);
    if (newTime)
        newTime->ParameterType = ptDate;
    else
        Fin->All()->Parameter = used.front();

    TParameter* oldMoney = Fin->ParameterMoney();
    TParameter* newMoney = FUi->chbMoneyDoNotUse->isChecked()
                               ? nullptr
                               : ParameterOf(FUi->cbMoney, FUi->cbMoney->currentIndex());
    if (oldMoney && oldMoney != newMoney)
        oldMoney->ParameterType = ptString;
    Fin->SetParameterMoney(newMoney);
    if (newMoney)
        newMoney->ParameterType = ptSum;
    // A rebuild keeps the money column chosen here rather than the workbook's automatic one.
    Fin->SetMoneyIndex(-1);

    IsReloadRequired = IsReloadRequired || hasNewColumn;
    return true;
}

TfmTimeMoney::TRoleControls TfmTimeMoney::Controls(TRole ARole) const
{
    if (ARole == TRole::Time)
        return {FUi->cbTime, FUi->chbTimeDoNotUse};
    return {FUi->cbMoney, FUi->chbMoneyDoNotUse};
}

std::vector<TParameter*>& TfmTimeMoney::Candidates(TRole ARole) const
{
    return ARole == TRole::Time ? Fin->ParametersTimePossible() : Fin->ParametersBasePossible();
}

TParameter* TfmTimeMoney::RoleParameter(TRole ARole) const
{
    return ARole == TRole::Time ? Fin->ParameterTime() : Fin->ParameterMoney();
}

void TfmTimeMoney::SetRoleParameter(TRole ARole, TParameter* AParameter) const
{
    if (ARole == TRole::Time)
        Fin->SetParameterTime(AParameter);
    else
        Fin->SetParameterMoney(AParameter);
}

TParameter* TfmTimeMoney::ParameterOf(const QComboBox* AList, int AIndex)
{
    return static_cast<TParameter*>(AList->itemData(AIndex).value<void*>());
}

TParameter* TfmTimeMoney::ParameterOf(const QListWidgetItem* AItem)
{
    return static_cast<TParameter*>(AItem->data(Qt::UserRole).value<void*>());
}
