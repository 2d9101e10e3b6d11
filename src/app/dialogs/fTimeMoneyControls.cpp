// The handlers of the role lists, the column list and the two grids of the Options dialog.

#include "fTimeMoney.h"

#include "ui_fTimeMoney.h"

#include "DetailsModel.h"
#include "RatesSettingsModel.h"
#include "SameText.h"

void TfmTimeMoney::RoleListChange(TRole ARole, int AIndex)
{
    Controls(ARole).DoNotUse->setChecked(AIndex == 0);
    IsReloadRequired = true;
    SynchronizeTimeMoney();
}

void TfmTimeMoney::DoNotUseChange(TRole ARole, bool AChecked)
{
    const TRoleControls controls = Controls(ARole);
    if (!Fin || controls.List->currentIndex() < 0)
        return;
    if (AChecked) {
        controls.List->setCurrentIndex(0);
    } else if (controls.List->currentIndex() == 0) {
        // Only a box unchecked over "Do not use" picks a column; a column picked in the list
        // unchecks the box itself and stays picked.
        if (controls.List->count() > 1)
            controls.List->setCurrentIndex(ARole == TRole::Time ? 1 : controls.List->count() - 1);
        else
            controls.DoNotUse->setChecked(true);  // no candidate to use
    }
    SynchronizeTimeMoney();
    IsReloadRequired = true;
}

// The time and money columns stay checked: the model needs them.
void TfmTimeMoney::lbParametersChangeCheck(QListWidgetItem* AItem)
{
    FUi->lbParameters->setCurrentItem(AItem);
    if (AItem->text() == FUi->cbTime->currentText() || AItem->text() == FUi->cbMoney->currentText())
        AItem->setCheckState(Qt::Checked);
    FDetailsModel->ChecksChanged();
}

void TfmTimeMoney::btSelectAllClick()
{
    for (int i = 0; i < FUi->lbParameters->count(); ++i)
        FUi->lbParameters->item(i)->setCheckState(Qt::Checked);
}

void TfmTimeMoney::btDeselectAllClick()
{
    for (int i = 0; i < FUi->lbParameters->count(); ++i) {
        QListWidgetItem* item = FUi->lbParameters->item(i);
        if (item->text() != FUi->cbMoney->currentText() && item->text() != FUi->cbTime->currentText())
            item->setCheckState(Qt::Unchecked);
    }
}

// A click on the check-mark row checks or unchecks the column in the column list.
void TfmTimeMoney::sgDetailsClick(const QModelIndex& AIndex)
{
    if (AIndex.row() != 0 || AIndex.column() < 1)
        return;
    const QString header = FDetailsModel->headerData(AIndex.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    if (QListWidgetItem* item = ColumnItem(header))
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    FDetailsModel->ChecksChanged();
}

void TfmTimeMoney::GridSettingsClick(const QModelIndex& AIndex)
{
    FRatesModel->Toggle(AIndex);
}

QListWidgetItem* TfmTimeMoney::ColumnItem(const QString& AText) const
{
    for (int i = 0; i < FUi->lbParameters->count(); ++i) {
        QListWidgetItem* item = FUi->lbParameters->item(i);
        if (SameText(item->text(), AText))
            return item;
    }
    return nullptr;
}

std::optional<bool> TfmTimeMoney::IsColumnChecked(const QString& AText) const
{
    if (const QListWidgetItem* item = ColumnItem(AText))
        return item->checkState() == Qt::Checked;
    return std::nullopt;
}

bool TfmTimeMoney::IsAnyColumnChecked() const
{
    for (int i = 0; i < FUi->lbParameters->count(); ++i) {
        if (FUi->lbParameters->item(i)->checkState() == Qt::Checked)
            return true;
    }
    return false;
}
