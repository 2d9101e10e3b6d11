// The Options action.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AppForms.h"
#include "Finance.h"
#include "RatesSwitches.h"
#include "fTimeMoney.h"

#include <QScopeGuard>

void TForm1::acOptionsExecute()
{
    const bool moneyBefore = FFin->IsMoneyUsed();
    {
        // The dialog opens on its first tab next time, whatever happens now.
        const auto backToFirstTab = qScopeGuard([] { fmTimeMoney->ActivateBaseParameters(); });
        fmTimeMoney->ShowSettings(FFin.get());
        FUi->acSave->setEnabled(FUi->acSave->isEnabled() || fmTimeMoney->Result);
    }
    FollowMoneyColumn(moneyBefore);
    // Before any source only the common options were shown.
    if (!fmTimeMoney->Result)
        return;
    FSelectedObject = FFin->All();
    if (fmTimeMoney->IsReloadRequired) {
        // The rebuild frees every cluster the views point at.
        DetachViews();
        FFilterCandidate = nullptr;
        FSelectedCell = nullptr;
        RebuildModel(*FFin, this);
        FSelectedObject = FFin->All();
        // The rebuild dropped every filter: the bar keeps only its first button.
        FFilterClickedTag = 0;
        FillFilters();
        FFilterClickedTag = -1;
        EnableAll();
    }
    RefreshAll();
}
