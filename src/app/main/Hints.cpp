// The hover panel over the pivot grid, the guidance callout and the info tooltips.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "EventFilter.h"

#include <QStyle>

void TForm1::SetupHints()
{
    // The start callout stands centred over the pivot grid, whatever the tab's size.
    FUi->CalloutPanel1->raise();
    FUi->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    WatchEvents(FUi->tbFullPivot, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Resize && FCalloutCentred) {
            QWidget* callout = FUi->CalloutPanel1;
            callout->move((FUi->tbFullPivot->width() - callout->width()) / 2,
                          (FUi->tbFullPivot->height() - callout->height()) / 2);
        }
        return false;
    });
}

void TForm1::sgAnalysisMouseMove(const QPoint& APos)
{
    (void)APos;
}

void TForm1::sgAnalysisMouseLeave()
{
}

void TForm1::Timer1Timer()
{
}

void TForm1::ShowNextHint()
{
}

void TForm1::SpeedButton1Click()
{
}

void TForm1::sgInfoMouseMove(const QPoint& APos)
{
    (void)APos;
}
