// The Data view, the change of tabs and the refresh of every view.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::SetupDataView()
{
}

void TForm1::FillDetails()
{
}

void TForm1::TabControl1Change()
{
}

void TForm1::RefreshAll()
{
}
