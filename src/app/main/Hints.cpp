// The hover panel over the pivot grid, the guidance callout and the info tooltips.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::SetupHints()
{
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
