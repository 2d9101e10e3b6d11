#pragma once

#include "DateTime.h"

// The dates that lie in [AFrom, ATo] by day: whole days, both ends included, times of day
// ignored. Answers a date far from any midnight without a calendar call, which keeps the
// passes over a million records short; near a midnight it asks DateInRangeByDay.
class TDayRange {
public:
    TDayRange(TDateTime AFrom, TDateTime ATo)
        : FFrom(AFrom), FTo(ATo), FFirstDay(DateOf(AFrom)), FEndDay(DateOf(ATo) + 1)
    {
    }

    bool Contains(TDateTime ADate) const
    {
        // Positive dates split into days at whole numbers; the margin (about 0.1 s) is far
        // wider than the rounding of a date to the millisecond.
        constexpr double Margin = 1e-6;
        if (FFirstDay > 0) {
            if (ADate >= FFirstDay + Margin && ADate < FEndDay - Margin)
                return true;
            if (ADate < FFirstDay - Margin || ADate >= FEndDay + Margin)
                return false;
        }
        return DateInRangeByDay(ADate, FFrom, FTo);
    }

private:
    TDateTime FFrom;
    TDateTime FTo;
    TDateTime FFirstDay;
    TDateTime FEndDay;
};
