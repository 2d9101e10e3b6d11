// Periods and period comparison.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "WaitCursor.h"

#include "AppForms.h"
#include "Conversions.h"
#include "Finance.h"
#include "fComparePeriods.h"
#include "fPeriods.h"

#include <QDateEdit>
#include <QScopeGuard>

namespace {

struct TComparison {
    TDate CurFrom = 0;
    TDate CurTo = 0;
    TDate BaseFrom = 0;
    TDate BaseTo = 0;
};

// The current period ends at the last date of the data; the base period is the same span
// one day, week, month or year earlier (months by the calendar, clipped to shorter months).
TComparison PresetPeriods(TBarType APreset, TDateTime ALast)
{
    TComparison periods;
    periods.CurTo = ALast;
    switch (APreset) {
    case btDay:
        periods.CurFrom = ALast;
        periods.BaseFrom = ALast - 1;
        periods.BaseTo = ALast - 1;
        break;
    case btWeek:
        periods.CurFrom = StartOfTheWeek(ALast);
        periods.BaseFrom = periods.CurFrom - 7;
        periods.BaseTo = ALast - 7;
        break;
    case btMonth:
        periods.CurFrom = ALast - (DayOf(ALast) - 1);
        periods.BaseFrom = IncMonth(periods.CurFrom, -1);
        periods.BaseTo = IncMonth(ALast, -1);
        break;
    default:
        periods.CurFrom = StartOfTheYear(ALast);
        periods.BaseFrom = IncMonth(periods.CurFrom, -12);
        periods.BaseTo = IncMonth(ALast, -12);
        break;
    }
    return periods;
}

}  // namespace

void TForm1::acCompareExecute()
{
    if (!fmComparePeriods)
        return;
    TfmComparePeriods& dialog = *fmComparePeriods;
    dialog.deBasePeriodFrom()->setDate(QDateFromDate(FFin->BasePeriodFrom()));
    dialog.deBasePeriodTo()->setDate(QDateFromDate(FFin->BasePeriodTo()));
    dialog.deCurPeriodFrom()->setDate(QDateFromDate(FFin->CurPeriodFrom()));
    dialog.deCurPeriodTo()->setDate(QDateFromDate(FFin->CurPeriodTo()));
    dialog.exec();
    if (!dialog.Result())
        return;
    // The edits hold whole days: a bound's time of day goes.
    FFin->SetBasePeriodFrom(DateFromQDate(dialog.deBasePeriodFrom()->date()));
    FFin->SetBasePeriodTo(DateFromQDate(dialog.deBasePeriodTo()->date()));
    FFin->SetCurPeriodFrom(DateFromQDate(dialog.deCurPeriodFrom()->date()));
    FFin->SetCurPeriodTo(DateFromQDate(dialog.deCurPeriodTo()->date()));
    DoComparePeriods(btAuto);
}

void TForm1::acCompareCurDayYesterdayExecute()
{
    ComparePreset(btDay);
}

void TForm1::acCompareCurWeekSameLastWeekExecute()
{
    ComparePreset(btWeek);
}

void TForm1::acCompareCurMonthSameLastMonthExecute()
{
    ComparePreset(btMonth);
}

void TForm1::acCompareCurYearSameLastYearExecute()
{
    ComparePreset(btYear);
}

void TForm1::ComparePreset(TBarType APreset)
{
    // Without rows there is no last date to compare from.
    const TRecordList& records = FFin->All()->Timons;
    if (records.empty())
        return;
    const TComparison periods = PresetPeriods(APreset, records.back()->Time);
    FFin->SetCurPeriodTo(periods.CurTo);
    FFin->SetCurPeriodFrom(periods.CurFrom);
    FFin->SetBasePeriodFrom(periods.BaseFrom);
    FFin->SetBasePeriodTo(periods.BaseTo);
    DoComparePeriods(APreset);
}

void TForm1::DoComparePeriods(TBarType ABarType)
{
    // However the comparison ends, the next refill of the filter bar keeps every button.
    const auto keepFilterButtons = qScopeGuard([this] { FFilterClickedTag = -1; });
    const TWaitCursor busy;
    SetChartStyle(SelectedType() == stCluster ? csCompareLines : csCompareHistogram);
    FFin->RecalculatePeriods();
    RefreshAll();
    const std::pair<QAction*, TBarType> comparisons[] = {{FUi->acCompare, btAuto},
                                                         {FUi->acCompareCurDayYesterday, btDay},
                                                         {FUi->acCompareCurWeekSameLastWeek, btWeek},
                                                         {FUi->acCompareCurMonthSameLastMonth, btMonth},
                                                         {FUi->acCompareCurYearSameLastYear, btYear}};
    for (const auto& [action, barType] : comparisons)
        action->setChecked(barType == ABarType);
}

void TForm1::acCustomizePeriodExecute()
{
    TParameter* time = FFin->ParameterTime();
    if (!time || !fmPeriods)
        return;
    fmPeriods->exec();
    if (!fmPeriods->Result())
        return;
    const TDate from = DateFromQDate(fmPeriods->deFrom()->date());
    const TDate to = DateFromQDate(fmPeriods->deTo()->date());
    // The period belongs to the time column, which frees it with the model; until the
    // column's shown clusters are next rebuilt it is one of them.
    auto cluster = std::make_unique<TCluster>(FFin.get());
    // Whole days: the rows of the last day count whatever their time of day.
    for (TTimon* record : FFin->All()->Timons)
        if (DateInRangeByDay(record->Time, from, to))
            cluster->Timons.push_back(record);
    cluster->Name = DateToStr(from, FFin->Format()) + QStringLiteral(" - ") + DateToStr(to, FFin->Format());
    cluster->Parameter = time;
    TCluster* period = time->AdoptCluster(std::move(cluster));
    time->Clusters.push_back(period);
    period->RecalculatePeriods();
    FillGrid();
    FUi->sgInfo->setFocus();
    // Selecting its cell selects it, makes it the pending filter, draws it and shows its
    // statistics.
    FSelectedCell = period;
    SelectCurrentCell();
}
