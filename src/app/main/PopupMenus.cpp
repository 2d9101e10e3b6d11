#include "MainForm.h"

#include "ui_MainForm.h"

#include <QChartView>
#include <QMenu>

namespace {

// A pop-up menu of the window, shown where its widget asks for a context menu.
QMenu* NewPopup(QWidget* AOwner, const QString& AName, QWidget* AAttachedTo)
{
    auto* menu = new QMenu(AOwner);
    menu->setObjectName(AName);
    if (AAttachedTo) {
        AAttachedTo->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(AAttachedTo, &QWidget::customContextMenuRequested, menu,
                         [menu, AAttachedTo](const QPoint& APos) {
                             menu->popup(AAttachedTo->mapToGlobal(APos));
                         });
    }
    return menu;
}

}  // namespace

void TForm1::CreatePopupMenus()
{
    Ui::TForm1& ui = *FUi;
    pmGrid = NewPopup(this, QStringLiteral("pmGrid"), ui.sgAnalysis->viewport());
    pmGrid->addActions({ui.acHideColumn, ui.acCopyGrid, ui.acCopyCell, ui.acHelp});
    // Shown over the pivot grid's column headers.
    pmHeader = NewPopup(this, QStringLiteral("pmHeader"), nullptr);
    pmHeader->addAction(ui.acHideColumn);
    pmData = NewPopup(this, QStringLiteral("pmData"), ui.sgData->viewport());
    pmData->addActions({ui.acCopyGrid, ui.acCopyCell});
    pmFastPivot = NewPopup(this, QStringLiteral("pmFastPivot"), ui.sgFastPivot->viewport());
    pmFastPivot->addActions({ui.acCopyGrid, ui.acCopyCell, ui.acChangeColumsRows, ui.acClearValues});
    pmProperties = NewPopup(this, QStringLiteral("pmProperties"), ui.sgInfo->viewport());
    pmProperties->addActions({ui.acCopyProperties, ui.acCopyCell});
    pmColumns = NewPopup(this, QStringLiteral("pmColumns"), ui.sgColumns->viewport());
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
