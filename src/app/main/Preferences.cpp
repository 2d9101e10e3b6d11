// The preferences read at start and written at exit.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::LoadSettings()
{
}

void TForm1::SaveSettings()
{
}
