// Periods and period comparison.
#include "MainForm.h"

#include "ui_MainForm.h"

void TForm1::acCompareExecute()
{
}

void TForm1::acCompareCurDayYesterdayExecute()
{
}

void TForm1::acCompareCurWeekSameLastWeekExecute()
{
}

void TForm1::acCompareCurMonthSameLastMonthExecute()
{
}

void TForm1::acCompareCurYearSameLastYearExecute()
{
}

void TForm1::DoComparePeriods(TBarType ABarType)
{
    (void)ABarType;
}

void TForm1::acCustomizePeriodExecute()
{
}
