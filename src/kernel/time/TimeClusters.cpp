/*
 * Builds the time column's period clusters from the loaded records. All is sorted by time and its
 * records placed in that order. The last record's date then fixes a current period, from the first
 * of its month to that date, and a base period one month earlier. Seven period clusters (current,
 * base, last day, day before, week, month and year) are created and listed after All in the
 * column's initial clusters. One pass over All then files each record into every cluster whose
 * period holds it, judging each distinct time only once.
 */
#include "Finance.h"

#include "Cluster.h"
#include "Conversions.h"
#include "DayRange.h"
#include "Parameter.h"
#include "RecordOrder.h"
#include "pvConstants.h"

void TFinance::CreateTimeClusters()
{
    // Without a time column or without records there is no last date to build periods from.
    if (!FParameterTime || FAll->Timons.empty())
        return;
    // The sort must come first: back() below has to be the greatest time, and the pass at the end
    // relies on equal times standing next to each other.
    SortByTimeInParallel(FAll->Timons);
    PlaceRecordsInTimeOrder();
    const TDateTime last = FAll->Timons.back()->Time;
    int lastYear = 0, lastMonth = 0, lastDay = 0;
    DecodeDate(last, lastYear, lastMonth, lastDay);
    const int lastWeek = WeekOfTheYear(last);
    const TDateTime dayBefore = last - 1.0;
    const int dayBeforeDay = DayOf(dayBefore);

    FCurPeriodTo = last;
    // Subtracting lastDay - 1 steps back to the first of the month: a last date on the 17th at
    // 10:00 gives a start on the 1st at 10:00. The time of day is kept here, but TDayRange ignores
    // it.
    FCurPeriodFrom = last - (lastDay - 1);
    FBasePeriodTo = IncMonth(FCurPeriodTo, -1);
    FBasePeriodFrom = IncMonth(FCurPeriodFrom, -1);

    // The names say today or yesterday only when the last date equals Today(); otherwise they
    // speak of the last day and the day before it.
    const bool isToday = Today() == last;
    const auto periodName = [this](const QString& AWord, TDate AFrom, TDate ATo) {
        return AWord + u' ' + DateToStr(AFrom, FFormat) + u'-' + DateToStr(ATo, FFormat);
    };
    const auto withDetail = [](const QString& AWord, const QString& ADetail) {
        return AWord + QStringLiteral(", ") + ADetail;
    };
    // The column takes over the cluster through AdoptCluster, and the returned pointer is kept so
    // that the pass below can fill it.
    const auto create = [this](TTimeType AType, TDate ABegin, TDate AEnd, const QString& AName) {
        auto cluster = std::make_unique<TPeriodTimes>(this, AType, ABegin, AEnd);
        cluster->Name = AName;
        cluster->Parameter = FParameterTime;
        auto* created = cluster.get();
        FParameterTime->AdoptCluster(std::move(cluster));
        return created;
    };

    TPeriodTimes* current = create(ttCurPeriod, FCurPeriodFrom, FCurPeriodTo,
                                   periodName(SCurrentPeriod, FCurPeriodFrom, FCurPeriodTo));
    TPeriodTimes* base = create(ttBasePeriod, FBasePeriodFrom, FBasePeriodTo,
                                periodName(SBasePeriod, FBasePeriodFrom, FBasePeriodTo));
    TPeriodTimes* day = create(ttDay, last, last,
                               withDetail(isToday ? SToday : SLastDay, DateTimeToStr(last, FFormat)));
    TPeriodTimes* previousDay =
        create(ttDay, dayBefore, dayBefore,
               withDetail(isToday ? SYesterday : SDayBefore, DateTimeToStr(dayBefore, FFormat)));
    TPeriodTimes* week =
        create(ttWeeek, StartOfTheWeek(last), last, isToday ? SCurrentWeek : SLastWeek);
    // When the format has no short name for the month, the month's number is shown instead.
    const QString monthName = lastMonth - 1 < FFormat.ShortMonthNames.size()
                                  ? FFormat.ShortMonthNames[lastMonth - 1]
                                  : QString::number(lastMonth);
    TPeriodTimes* month = create(ttMonth, StartOfTheMonth(last), last,
                                 withDetail(isToday ? SCurrentMonth : SLastMonth, monthName));
    TPeriodTimes* year = create(ttYear, StartOfTheYear(last), last,
                                withDetail(isToday ? SCurrentYear : SLastYear,
                                           QString::number(lastYear)));
    FCurPeriod = current;
    FBasePeriod = base;

    FAll->Parameter = FParameterTime;
    // All goes first, then the seven period clusters in the order they were created above.
    FParameterTime->ClustersInitial.insert(FParameterTime->ClustersInitial.end(),
                                           {FAll.get(), current, base, day, previousDay, week,
                                            month, year});

    // Since the last date is the greatest, each test below narrows the rows of the one before.
    // All is in time order, so records of one time come in runs: each time is judged once.
    const TDayRange currentDays(FCurPeriodFrom, FCurPeriodTo);
    const TDayRange baseDays(FBasePeriodFrom, FBasePeriodTo);
    struct TJudged {
        bool Current = false;
        bool Base = false;
        bool Year = false;
        bool Month = false;
        bool Week = false;
        bool PreviousDay = false;
        bool Day = false;
    } judged;
    bool hasJudged = false;
    TDateTime judgedTime = 0;
    for (TTimon* record : FAll->Timons) {
        const TDateTime time = record->Time;
        // hasJudged makes sure the first record is judged, even if its time equals the starting
        // judgedTime of 0.
        if (!hasJudged || time != judgedTime) {
            hasJudged = true;
            judgedTime = time;
            judged = TJudged();
            judged.Current = currentDays.Contains(time);
            judged.Base = baseDays.Contains(time);
            int y = 0, m = 0, d = 0;
            DecodeDate(time, y, m, d);
            // No record is later than last, so a year >= lastYear can only be last's own year.
            // Each later flag requires the one before it, so a month is compared only within that
            // year, a week only within that month, and so on down to the day.
            judged.Year = y >= lastYear;
            judged.Month = judged.Year && m >= lastMonth;
            judged.Week = judged.Month && WeekOfTheYear(time) >= lastWeek;
            // With last on the 17th, dayBeforeDay is 16, and only records in last's week and month
            // on the 16th count as the day before.
            judged.PreviousDay = judged.Week && d == dayBeforeDay;
            judged.Day = judged.Week && d >= lastDay;
        }
        if (judged.Current)
            current->Timons.push_back(record);
        if (judged.Base)
            base->Timons.push_back(record);
        if (judged.Year)
            year->Timons.push_back(record);
        if (judged.Month)
            month->Timons.push_back(record);
        if (judged.Week)
            week->Timons.push_back(record);
        if (judged.PreviousDay)
            previousDay->Timons.push_back(record);
        if (judged.Day)
            day->Timons.push_back(record);
    }
}
