// The Fast Pivot Table and its menu.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::SetupFastPivot()
{
}

void TForm1::FillFastMenu()
{
}

void TForm1::miFastPivotClick(QAction* AItem)
{
    (void)AItem;
}

void TForm1::FillFastPivot()
{
}

void TForm1::acChangeColumsRowsExecute()
{
}

void TForm1::acClearValuesExecute()
{
}
