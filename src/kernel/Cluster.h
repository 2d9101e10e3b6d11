#pragma once

#include "KernelTypes.h"
#include "Value.h"
#include "FormatSettings.h"

#include <QString>

#include <memory>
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
    TPeriodType PeriodType() const { return FPeriodType; }
    // Null in a TPeriod.
    TPeriod* BasePeriod() const { return FBasePeriod.get(); }
    TPeriod* CurrentPeriod() const { return FCurrentPeriod.get(); }
    bool IsPeriod() const { return FKind != TKind::Cluster; }
    bool IsPeriodTimes() const { return FKind == TKind::PeriodTimes; }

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
    int Count = 0;
    std::vector<TTimon*> Timons;
    TParameter* Parameter = nullptr;

protected:
    enum class TKind { Cluster, Period, PeriodTimes };
    TCluster(TFinance* AFinance, TKind AKind);

private:
    // The sub-period of this object that a rate's period picks (this object for ptDefault).
    const TCluster* ObjectForPeriod(TPeriodType APeriodType) const;

    TFinance* FFin;
    TKind FKind;
    TPeriodType FPeriodType = ptDefault;
    std::unique_ptr<TPeriod> FBasePeriod;
    std::unique_ptr<TPeriod> FCurrentPeriod;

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
};

// A time cluster of the date column, with its own span and kind.
class TPeriodTimes : public TPeriod {
public:
    TPeriodTimes(TFinance* AFinance, TTimeType ATimeType, TDate ABegin, TDate AEnd);

    TDate BeginDate() const override { return FBegin; }
    TDate EndDate() const override { return FEnd; }
    void SetDates(TDate ABegin, TDate AEnd);

    TTimeType TimeType = ttDefault;

private:
    friend class TCluster;
    void SplitTimePeriods();

    TDate FBegin = 0;
    TDate FEnd = 0;
};

// The short K/M/B form of a number.
QString FloatToKMB(double AValue, const FormatSettings& AFormat);
