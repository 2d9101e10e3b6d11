#pragma once

#include "KernelTypes.h"
#include "RecordList.h"
#include "Value.h"
#include "FormatSettings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TFinance;
class TParameter;
class TPeriod;
class TRate;

// A group of row records: one value, range or time span of a column, the kernel's All,
// a column's Others, the search result or a user-defined period. Counts and sums cover the
// records that pass every filter in force; the two sub-periods split them into the base and
// the current period. The cluster owns its record list and sub-periods, never the records.
class TCluster {
public:
    explicit TCluster(TFinance* AFinance);
    virtual ~TCluster();
    TCluster(const TCluster&) = delete;
    TCluster& operator=(const TCluster&) = delete;

    TFinance* Fin() const { return FFin; }
    TPeriodType PeriodType() const { return TPeriodType(FPeriodType); }
    // Null in a TPeriod. A plain cluster makes its sub-periods when they are first asked for,
    // so that a column of many small clusters stays small in memory: to every caller they
    // exist from construction on and hold what the last recount gave them.
    TPeriod* BasePeriod() const;
    TPeriod* CurrentPeriod() const;
    bool IsPeriod() const { return FKind != TKind::Cluster; }
    bool IsPeriodTimes() const { return FKind == TKind::PeriodTimes; }
    // Every object but a sub-period (exactly a TPeriod) has sub-periods.
    bool HasSubPeriods() const { return FKind != TKind::Period; }

    void Clear();
    void ClearCounts();
    void RecalculatePeriods();
    void SortByTime();

    // Statistics and their texts.
    TValue RateValueByRateType(TRateType ARateType) const;
    TValue RateValueByIndex(int AIndex) const;
    QString RateValueAsStrByRateType(TRateType ARateType, bool AIsKMB) const;
    QString RateValueAsStrByRate(const TRate& ARate, bool AIsKMB) const;
    double Change() const;
    double Share() const;
    double ShareByCount() const;
    QString strChange() const;
    QString strItemCount() const;
    QString strShare() const;
    QChar strSign() const;
    QString strSum() const;

    // The chart series of one statistic, bar by bar (appended to Values and ADates).
    void GetBar(TBarType ABarType, TRateType ARateType, std::vector<double>& Values,
                std::vector<TDateTime>& ADates, TBarType& ABarTypeResult) const;

    QString Name;
    long double Sum = 0;
    TRecordList Timons;
    TParameter* Parameter = nullptr;
    // Beside the cluster's kinds below, where it fills the room the alignment leaves: a column
    // of distinct texts holds a cluster per value, and each takes 96 bytes this way.
    int Count = 0;

protected:
    enum class TKind : std::uint8_t { Cluster, Period, PeriodTimes };
    TCluster(TFinance* AFinance, TKind AKind);

private:
    struct TSubPeriods;

    // The sub-period of this object that a rate's period picks (this object for ptDefault).
    const TCluster* ObjectForPeriod(TPeriodType APeriodType) const;
    TSubPeriods& SubPeriods() const;
    // Fills the sub-periods with the records of the base and the current period that pass, and
    // counts them.
    void SplitByRecordPeriod() const;
    // The counts of both sub-periods (0 while they have not been made).
    void SubPeriodTotals(long double& ABaseSum, long double& ACurrentSum, int& ABaseCount,
                         int& ACurrentCount) const;

    TKind FKind;
    std::uint8_t FPeriodType = ptDefault;
    // Recounted at least once: sub-periods made later take their records then.
    bool FCounted = false;
    TFinance* FFin;
    mutable std::unique_ptr<TSubPeriods> FSubPeriods;

    friend class TPeriod;
};

// The base or current sub-period of a cluster.
class TPeriod : public TCluster {
public:
    TPeriod(TFinance* AFinance, TCluster* AOwner, TPeriodType APeriodType);

    TCluster* Owner = nullptr;

    virtual TDate BeginDate() const;
    virtual TDate EndDate() const;

protected:
    // For TPeriodTimes, which has sub-periods of its own.
    TPeriod(TFinance* AFinance, TKind AKind);

private:
    // The first and last day: the owner's own span or base span for a time cluster's
    // sub-period, else the model's base or current period.
    std::pair<TDate, TDate> Span() const;
};

// A time cluster of the date column, with its own span and kind.
class TPeriodTimes : public TPeriod {
public:
    TPeriodTimes(TFinance* AFinance, TTimeType ATimeType, TDate ABegin, TDate AEnd);

    TDate BeginDate() const override { return FBegin; }
    TDate EndDate() const override { return FEnd; }
    void SetDates(TDate ABegin, TDate AEnd);
    // The span of the base sub-period: the own span one step of the kind back. The period
    // clusters and ttDefault have no step: their base sub-period stays empty, with a span
    // that ends the day before it begins, so that it charts no bar. Answers whether a step
    // exists.
    bool BaseSpan(TDate& ABegin, TDate& AEnd) const;
    // Whether the trend by sum is left out (the two period clusters).
    bool IsKernelPeriod() const { return TimeType == ttCurPeriod || TimeType == ttBasePeriod; }

    TTimeType TimeType = ttDefault;

private:
    friend class TCluster;
    // The period clusters take the kernel's dates, name and rows.
    void TakeKernelPeriod();
    void SplitTimePeriods();

    TDate FBegin = 0;
    TDate FEnd = 0;
};

// The short K/M/B form of a number.
QString FloatToKMB(double AValue, const FormatSettings& AFormat);

// Whether AValue, the value of the statistic ARateType, is the stand-in of a trend grown from
// nothing (an empty base period), which has no percentage of its own.
bool IsTrendFromNothing(TRateType ARateType, const TValue& AValue);
// The percentage of a trend as the views show it: "+12.5%", "-3.0%", and "+∞" above 1000 % or
// for a trend grown from nothing.
QString TrendPercentText(const TValue& ATrend, const FormatSettings& AFormat);
