/*
 * Computes a cluster's rates (sum, count, average, shares of its period's total, and trends
 * between its base and current sub-periods) and writes them as text in the kernel's regional
 * format. RateValueByIndex and RateValueAsStrByRate first pick the period cluster through
 * ObjectForPeriod, then RateValueByRateType computes the value, which RateValueAsStrByRateType
 * passes to the money, count, percent and trend writers. A trend from a zero base is kept as the
 * integer TrendFromNothing instead of a percentage, and IsTrendFromNothing lets callers tell it
 * apart. FloatToKMB shortens large numbers with K, M or B.
 */
#include "Cluster.h"

#include "Conversions.h"
#include "Finance.h"
#include "Rates.h"
#include "pvConstants.h"

#include <cmath>
#include <cstdint>

namespace {

// A trend grown from nothing.
constexpr int TrendFromNothing = 12345;

// Percentages above this are shown as infinite.
constexpr long double PercentShownLimit = 1000;

// Counts are scaled in 64 bits: a cluster of more than 21,474,836 rows would overflow 32.
long double CountPercent(std::int64_t APart, std::int64_t ATotal)
{
    // The product is taken in 64 bits, so 30,000,000 * 100 = 3e9 fits where 32 bits would
    // overflow. Callers test ATotal for zero first.
    return static_cast<long double>(APart * 100) / static_cast<long double>(ATotal);
}

// Measured against the size of the base, so that a rise from a negative base period (returns,
// credits) reads as a rise, as its difference and arrow do.
TValue Trend(long double ABase, long double ACurrent)
{
    // Example: base -200, current -100 gives (-100 + 200) * 100 / 200 = +50, a rise. A zero base
    // gives the integer TrendFromNothing when current is nonzero, and 0 when both are zero.
    if (ABase == 0)
        return TValue::FromInteger(ACurrent != 0 ? TrendFromNothing : 0);
    return TValue::FromExtended((ACurrent - ABase) * 100 / fabsl(ABase));
}

TValue CountTrend(int ABase, int ACurrent)
{
    if (ABase == 0)
        return TValue::FromInteger(ACurrent != 0 ? TrendFromNothing : 0);
    // The difference is widened before it is scaled: base 4, current 10 gives 6 * 100 / 4 = 150.
    return TValue::FromExtended(CountPercent(std::int64_t(ACurrent) - ABase, ABase));
}

// A share or trend in percent with one decimal, "∞" above 1000 %.
QString PercentText(const TValue& AValue, bool AIsTrend, const FormatSettings& AFormat)
{
    const long double p = AValue.AsExtended();
    // The ∞ limit also catches TrendFromNothing, which lies above it.
    QString text = p > PercentShownLimit
                       ? QStringLiteral("∞")
                       : FloatToStrF(p, TFloatFormat::ffNumber, 5, 1, AFormat) + u'%';
    // Only positive trends get a "+". Negatives carry the formatter's minus, and zero stays
    // unsigned.
    if (AIsTrend && p > 0)
        text.prepend(u'+');
    return text;
}

QString MoneyText(long double AValue, bool AIsKMB, const FormatSettings& AFormat)
{
    if (AIsKMB)
        return FloatToKMB(double(AValue), AFormat) + AFormat.CurrencyString;
    return CurrToStr(AValue, AFormat);
}

QString CountText(std::int64_t AValue, bool AIsKMB, const FormatSettings& AFormat)
{
    return AIsKMB ? FloatToKMB(double(AValue), AFormat) : QString::number(AValue);
}

// "difference (percentage)", with "+" in front when the difference grew.
QString TrendText(const QString& ADifference, bool AGrew, const QString& APercent)
{
    QString text = ADifference + QStringLiteral(" (") + APercent + u')';
    if (AGrew)
        text.prepend(u'+');
    return text;
}

// x rounded to a whole number, halves to even (the default rounding mode of the FPU).
long double RoundHalfEven(long double AValue)
{
    // nearbyintl follows the current rounding mode, so under the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyintl(AValue);
}

}  // namespace

const TCluster* TCluster::ObjectForPeriod(TPeriodType APeriodType) const
{
    // ptDefault and any other value answer with the cluster itself. The period accessors' results
    // are tested for null by the callers.
    switch (APeriodType) {
    case ptBase:
        return BasePeriod();
    case ptCurrent:
        return CurrentPeriod();
    case ptDefault:
        break;
    }
    return this;
}

TValue TCluster::RateValueByRateType(TRateType ARateType) const
{
    switch (ARateType) {
    case rtDates:
        return {};
    case rtSum:
        return TValue::FromExtended(Sum);
    case rtCount:
        return TValue::FromInteger(Count);
    case rtAverage:
        // A zero count yields the integer 0 and never divides.
        return Count == 0 ? TValue::FromInteger(0) : TValue::FromExtended(Sum / Count);
    case rtShareSum:
    case rtShareCount: {
        // The total of the same period: All, or the kernel's base or current period cluster.
        const TCluster* total = FFin->All();
        if (PeriodType() == ptBase)
            total = FFin->BasePeriod();
        else if (PeriodType() == ptCurrent)
            total = FFin->CurPeriod();
        // With no total cluster, or a total of zero below, the result is an empty TValue rather
        // than a percentage.
        if (!total)
            return {};
        if (ARateType == rtShareSum)
            return total->Sum == 0 ? TValue() : TValue::FromExtended(Sum * 100 / total->Sum);
        // Example: count 3 of a total of 12 gives 25.
        return total->Count == 0 ? TValue() : TValue::FromExtended(CountPercent(Count, total->Count));
    }
    case rtTrendSumComb:
    case rtTrendCountComb: {
        // A cluster without sub-periods has no trend.
        if (!HasSubPeriods())
            return {};
        long double baseSum = 0;
        long double currentSum = 0;
        int baseCount = 0;
        int currentCount = 0;
        SubPeriodTotals(baseSum, currentSum, baseCount, currentCount);
        return ARateType == rtTrendSumComb ? Trend(baseSum, currentSum)
                                           : CountTrend(baseCount, currentCount);
    }
    }
    return {};
}

TValue TCluster::RateValueByIndex(int AIndex) const
{
    const TRatesGrid& grid = FFin->RatesGrid();
    // An index outside FullPivot yields an empty value instead of reaching the grid's per-index
    // lookups.
    if (AIndex < 0 || AIndex >= grid.FullPivot.Count())
        return {};
    const TCluster* object = ObjectForPeriod(grid.RatePeriodByIndex(AIndex));
    return object ? object->RateValueByRateType(grid.RateTypeByIndex(AIndex)) : TValue();
}

QString TCluster::RateValueAsStrByRateType(TRateType ARateType, bool AIsKMB) const
{
    const FormatSettings& format = FFin->Format();
    const TValue value = RateValueByRateType(ARateType);
    switch (ARateType) {
    case rtDates: {
        // Base and current clusters show the kernel's period bounds. Others show the times of
        // All's first and last records, and an empty All shows nothing.
        TDate from = 0;
        TDate to = 0;
        if (PeriodType() == ptBase) {
            from = FFin->BasePeriodFrom();
            to = FFin->BasePeriodTo();
        } else if (PeriodType() == ptCurrent) {
            from = FFin->CurPeriodFrom();
            to = FFin->CurPeriodTo();
        } else {
            const TRecordList& all = FFin->All()->Timons;
            if (all.empty())
                return {};
            from = all.front()->Time;
            to = all.back()->Time;
        }
        return DateToStr(from, format) + QStringLiteral(" - ") + DateToStr(to, format);
    }
    case rtCount:
        return CountText(Count, AIsKMB, format);
    case rtSum:
    case rtAverage:
        return MoneyText(value.AsExtended(), AIsKMB, format);
    case rtShareSum:
    case rtShareCount:
        return PercentText(value, false, format);
    case rtTrendSumComb:
    case rtTrendCountComb: {
        long double baseSum = 0;
        long double currentSum = 0;
        int baseCount = 0;
        int currentCount = 0;
        // The totals are read again to write the absolute difference beside the percentage.
        SubPeriodTotals(baseSum, currentSum, baseCount, currentCount);
        const QString percent = TrendPercentText(value, format);
        if (ARateType == rtTrendCountComb) {
            // The count difference is taken in 64 bits, the same way as in CountTrend.
            const std::int64_t d = std::int64_t(currentCount) - baseCount;
            return TrendText(CountText(d, AIsKMB, format), d > 0, percent);
        }
        // A kernel period cluster shows no money trend text at all.
        if (IsPeriodTimes() && static_cast<const TPeriodTimes*>(this)->IsKernelPeriod())
            return {};
        const double d = double(currentSum - baseSum);
        return TrendText(MoneyText(d, AIsKMB, format), d > 0, percent);
    }
    }
    return {};
}

QString TCluster::RateValueAsStrByRate(const TRate& ARate, bool AIsKMB) const
{
    const TCluster* object = ObjectForPeriod(ARate.PeriodType);
    return object ? object->RateValueAsStrByRateType(ARate.RateType, AIsKMB) : QString();
}

double TCluster::Change() const
{
    // The money trend is used when a money column is chosen; otherwise the count trend is used.
    const TRateType trend = FFin->IsMoneyUsed() ? rtTrendSumComb : rtTrendCountComb;
    return double(RateValueByRateType(trend).AsExtended());
}

double TCluster::Share() const
{
    const long double total = FFin->All()->Sum;
    // Unlike strShare, this returns a fraction from 0 to 1, and 0 when All's sum is zero.
    return total == 0 ? 0 : double(Sum / total);
}

double TCluster::ShareByCount() const
{
    const int total = FFin->All()->Count;
    return total == 0 ? 0 : double(Count) / total;
}

QString TCluster::strChange() const
{
    const TRateType trend = FFin->IsMoneyUsed() ? rtTrendSumComb : rtTrendCountComb;
    const TValue value = RateValueByRateType(trend);
    // Its stand-in is no percentage: it is written as the grid writes it.
    if (IsTrendFromNothing(trend, value))
        return TrendPercentText(value, FFin->Format());
    // The general format keeps four significant digits, and only a positive change gets a "+".
    const double change = double(value.AsExtended());
    const QString text =
        FloatToStrF(change, TFloatFormat::ffGeneral, 4, 0, FFin->Format()) + u'%';
    return change > 0 ? u'+' + text : text;
}

QString TCluster::strItemCount() const
{
    return QString::number(Count);
}

QString TCluster::strShare() const
{
    const long double total = FFin->All()->Sum;
    // A zero total gives empty text instead of a division.
    if (total == 0)
        return {};
    return FloatToStrF(Sum * 100 / total, TFloatFormat::ffNumber, 3, 1, FFin->Format()) + u'%';
}

QChar TCluster::strSign() const
{
    long double baseSum = 0;
    long double currentSum = 0;
    int baseCount = 0;
    int currentCount = 0;
    SubPeriodTotals(baseSum, currentSum, baseCount, currentCount);
    // The sign follows the money difference when a money column is chosen, else the count
    // difference. Equal totals give QChar(0).
    const long double d = FFin->IsMoneyUsed() ? currentSum - baseSum
                                              : static_cast<long double>(currentCount) - baseCount;
    if (d > 0)
        return u'+';
    if (d < 0)
        return u'-';
    return QChar(0);
}

QString TCluster::strSum() const
{
    return CurrToStr(Sum, FFin->Format());
}

bool IsTrendFromNothing(TRateType ARateType, const TValue& AValue)
{
    // The Integer kind is required, so a computed extended percentage that happens to equal
    // TrendFromNothing is not taken for it.
    return (ARateType == rtTrendSumComb || ARateType == rtTrendCountComb) && AValue.Kind() == TValue::TKind::Integer
           && AValue.AsExtended() == TrendFromNothing;
}

QString TrendPercentText(const TValue& ATrend, const FormatSettings& AFormat)
{
    return PercentText(ATrend, true, AFormat);
}

QString FloatToKMB(double AValue, const FormatSettings& AFormat)
{
    // Extended precision throughout, so that only exact binary halves are ties.
    const long double x = AValue;
    const long double a = std::fabs(x);
    long double scale = 1;
    const char16_t* suffix = u" ";
    // The thresholds are strict: 1000 stays unscaled, while 1001 becomes 1.0 K.
    if (a > 1e9L) {
        scale = 1e9L;
        suffix = u"B ";
    } else if (a > 1e6L) {
        scale = 1e6L;
        suffix = u"M ";
    } else if (a > 1e3L) {
        scale = 1e3L;
        suffix = u"K ";
    }
    const long double s = x / scale;
    // Scaled values of 10 or more lose their decimals, and the rest keep one. For example,
    // 12,345,678 gives 12 M, 1,234,567 gives round(12.34567) * 0.1 = 1.2 M, and 999.96 gives
    // 1000.0.
    const long double rounded =
        scale != 1 && s >= 10 ? RoundHalfEven(s) : RoundHalfEven(s * 10) * 0.1L;
    // Every suffix ends in a space, so the currency string that MoneyText appends stands apart.
    return FloatToStr(rounded, AFormat) + QString::fromUtf16(suffix);
}
