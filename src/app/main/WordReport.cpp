// The word-processor report.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::acReportInWordExecute()
{
}
