#include "MainForm.h"

#include "ui_MainForm.h"

#include <QAbstractScrollArea>
#include <QChartView>
#include <QHeaderView>
#include <QMenu>

#include <functional>

namespace {

// A pop-up menu of the window, shown where its widget asks for a context menu; ABeforePopup
// first learns where (in the widget's own coordinates, or its viewport's for a scroll area).
QMenu* NewPopup(QWidget* AOwner, const QString& AName, QWidget* AAttachedTo,
                std::function<void(const QPoint&)> ABeforePopup = {})
{
    auto* menu = new QMenu(AOwner);
    menu->setObjectName(AName);
    if (!AAttachedTo)
        return menu;
    // A scroll area (every grid, the chart) handles the context menu of its viewport itself:
    // the policy must be its own, and the position it reports is the viewport's.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(AAttachedTo);
    QWidget* origin = scrollArea ? scrollArea->viewport() : AAttachedTo;
    AAttachedTo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(AAttachedTo, &QWidget::customContextMenuRequested, menu,
                     [menu, origin, ABeforePopup](const QPoint& APos) {
                         if (ABeforePopup)
                             ABeforePopup(APos);
                         menu->popup(origin->mapToGlobal(APos));
                     });
    return menu;
}

}  // namespace

void TForm1::CreatePopupMenus()
{
    Ui::TForm1& ui = *FUi;
    QTableView* pivot = ui.sgAnalysis;
    pmGrid = NewPopup(this, QStringLiteral("pmGrid"), pivot,
                      [this, pivot](const QPoint& APos) { FPopupColumn = pivot->columnAt(APos.x()); });
    pmGrid->addActions({ui.acHideColumn, ui.acCopyGrid, ui.acCopyCell, ui.acHelp});
    QHeaderView* header = pivot->horizontalHeader();
    pmHeader = NewPopup(this, QStringLiteral("pmHeader"), header,
                        [this, header](const QPoint& APos) { FPopupColumn = header->logicalIndexAt(APos); });
    pmHeader->addAction(ui.acHideColumn);
    pmData = NewPopup(this, QStringLiteral("pmData"), ui.sgData);
    pmData->addActions({ui.acCopyGrid, ui.acCopyCell});
    pmFastPivot = NewPopup(this, QStringLiteral("pmFastPivot"), ui.sgFastPivot);
    pmFastPivot->addActions({ui.acCopyGrid, ui.acCopyCell, ui.acChangeColumsRows, ui.acClearValues});
    pmProperties = NewPopup(this, QStringLiteral("pmProperties"), ui.sgInfo);
    pmProperties->addActions({ui.acCopyProperties, ui.acCopyCell});
    pmColumns = NewPopup(this, QStringLiteral("pmColumns"), ui.sgColumns);
    pmColumns->addAction(ui.acCopyGrid);
    pmChart = NewPopup(this, QStringLiteral("pmChart"), Chart());
    pmChart->addAction(ui.acCopyChart);
    QMenu* rate = pmChart->addMenu(ui.miChartRate->title());
    rate->setObjectName(QStringLiteral("miChartPopupRate"));
    rate->addActions(ui.miChartRate->actions());
    QMenu* period = pmChart->addMenu(ui.miChartPeriod->title());
    period->setObjectName(QStringLiteral("miChartPopupPeriod"));
    period->addActions(ui.miChartPeriod->actions());
    pmChart->addActions({ui.acChartLine, ui.acChartCompareLines, ui.acChartPie,
                         ui.acChartCompareHistogram, ui.acHideLegend});
}
