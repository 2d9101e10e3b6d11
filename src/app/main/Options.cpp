// The Options action.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::acOptionsExecute()
{
}
