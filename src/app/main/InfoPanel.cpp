// The info panel.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::SetupInfoPanel()
{
}

void TForm1::FillInfo(TCluster* ACluster)
{
    (void)ACluster;
}

void TForm1::scRateResize()
{
}
