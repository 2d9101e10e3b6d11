/*
 * Renders a finance kernel as a comparable text, one fact per line. ModelText walks the kernel in
 * a fixed order: the table, column roles, periods, All, filters, entries, filtered rows and then
 * each initial parameter. Helpers append the lines for tables, parameters and clusters. Long lists
 * shrink to a count and a TDigest. A TDigest carries its hash across Add calls, so the order of
 * those calls is part of the result. Sums are printed bit-exact so that no rounding hides a
 * difference.
 */
#include "ModelText.h"

#include "Cluster.h"
#include "Finance.h"
#include "Parameter.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

namespace {

// FNV-1a over the bytes of the values given, in order.
class TDigest {
public:
    // Hashes the value's bytes as they lie in memory, not its printed form. So 0.0 and -0.0 digest
    // differently, and digests match only between machines of one byte order.
    template <typename T>
    void Add(const T& AValue)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &AValue, sizeof(T));
        for (const unsigned char byte : bytes)
            FHash = (FHash ^ byte) * 1099511628211ull;
    }
    // The length goes in first, so "ab" then "c" and "a" then "bc" give different digests although
    // their characters run the same.
    void Add(QStringView AText)
    {
        Add(qsizetype(AText.size()));
        for (const QChar c : AText)
            Add(c.unicode());
    }
    // Printed without leading zeros, so equal hashes always give equal texts.
    QString Text() const { return QString::number(FHash, 16); }

private:
    // The standard 64-bit FNV offset basis; every digest starts from it.
    std::uint64_t FHash = 14695981039346656037ull;
};

// Exact: every bit of the value, as a hexadecimal floating-point text.
QString Exact(long double AValue)
{
    // The hexadecimal form keeps every bit, so two sums that differ only in their last bit still
    // print differently.
    char text[64];
    std::snprintf(text, sizeof text, "%La", AValue);
    return QString::fromLatin1(text);
}

// A record list: how many, and a digest of each record's row, time, amount, filter level
// and period in the list's order.
QString Records(std::span<TTimon* const> ARecords)
{
    TDigest digest;
    // The list's order shapes the digest: the same records in another order digest differently.
    // Each pointer is dereferenced, so the list must hold no null.
    for (const TTimon* record : ARecords) {
        digest.Add(record->Row);
        digest.Add(record->Time);
        digest.Add(record->Money);
        digest.Add(record->Filter);
        // The enum is hashed at int size, so its digest does not depend on how large the compiler
        // makes the enum.
        digest.Add(int(record->Period));
    }
    return QStringLiteral("%1 records #%2").arg(ARecords.size()).arg(digest.Text());
}

QString Name(const TParameter* AParameter)
{
    // A missing role still yields a line, as "(none)".
    return AParameter ? AParameter->Name : QStringLiteral("(none)");
}

QString Name(const TCluster* ACluster)
{
    return ACluster ? ACluster->Name : QStringLiteral("(none)");
}

QString Names(const std::vector<TParameter*>& AParameters)
{
    QStringList names;
    for (const TParameter* parameter : AParameters)
        names << parameter->Name;
    return names.join(QStringLiteral(" | "));
}

void AddCluster(QStringList& ALines, const QString& AIndent, const TCluster* ACluster)
{
    ALines << AIndent + QStringLiteral("\"%1\" count %2 sum %3, %4")
                            .arg(ACluster->Name)
                            .arg(ACluster->Count)
                            .arg(Exact(ACluster->Sum), Records(ACluster->Timons));
    // BasePeriod and CurrentPeriod are dereferenced only after HasSubPeriods, so a cluster without
    // sub-periods prints its own line alone.
    if (!ACluster->HasSubPeriods())
        return;
    for (const TCluster* period : {static_cast<const TCluster*>(ACluster->BasePeriod()),
                                   static_cast<const TCluster*>(ACluster->CurrentPeriod())}) {
        ALines << AIndent + QStringLiteral("  period \"%1\" count %2 sum %3, %4")
                                .arg(period->Name)
                                .arg(period->Count)
                                .arg(Exact(period->Sum), Records(period->Timons));
    }
}

void AddTable(QStringList& ALines, const TStringTable& ATable)
{
    ALines << QStringLiteral("table: %1 rows, width %2, %3 distinct texts")
                  .arg(ATable.RowCount())
                  .arg(ATable.Width())
                  .arg(ATable.PoolSize());
    ALines << QStringLiteral("header: ") + ATable.Header().join(QStringLiteral(" | "));
    TDigest ids;
    TDigest texts;
    for (int row = 1; row < ATable.RowCount(); ++row) {
        for (int col = 0; col < ATable.Width(); ++col) {
            // Ids and texts go to separate digests. A change in how equal texts are pooled then
            // shows apart from a change in the texts themselves.
            ids.Add(ATable.CellId(row, col));
            texts.Add(ATable.Cell(row, col));
        }
    }
    ALines << QStringLiteral("cell ids #%1, cell texts #%2").arg(ids.Text(), texts.Text());
}

void AddParameter(QStringList& ALines, const TParameter& AParameter)
{
    ALines << QStringLiteral("parameter \"%1\": column %2, type %3, numerical %4, months %5, normalized %6, "
                             "best %7, worst %8, last cluster \"%9\"")
                  .arg(AParameter.Name)
                  .arg(AParameter.IndexInDataSet)
                  .arg(int(AParameter.ParameterType))
                  .arg(AParameter.IsNumerical)
                  .arg(AParameter.IsMonths)
                  .arg(AParameter.IsNormalized)
                  .arg(AParameter.BestIncreaseIndex)
                  .arg(AParameter.WorstDecreaseIndex)
                  .arg(Name(AParameter.LastCluster));
    QStringList bounds;
    // Bounds are few and printed in full; the numbers may be many and stand as a count and a
    // digest.
    for (const double bound : AParameter.FValuesVertexes)
        bounds << Exact(bound);
    TDigest values;
    for (const double value : AParameter.FValues)
        values.Add(value);
    ALines << QStringLiteral("  numbers: %1 #%2, bounds: %3")
                  .arg(AParameter.FValues.size())
                  .arg(values.Text(), bounds.join(u' '));
    ALines << QStringLiteral("  clusters (%1):").arg(AParameter.ClustersInitial.size());
    // Clusters come in ClustersInitial's current order, which SetMaxMin may have re-sorted. That
    // order is therefore compared too.
    for (const TCluster* cluster : AParameter.ClustersInitial)
        AddCluster(ALines, QStringLiteral("    "), cluster);
    QStringList shown;
    for (const TCluster* cluster : AParameter.Clusters)
        shown << cluster->Name;
    ALines << QStringLiteral("  shown: ") + shown.join(QStringLiteral(" | "));
    // Others lists its records in folded-cluster order, not by time, and is digested that way.
    AddCluster(ALines, QStringLiteral("  others "), AParameter.Others());
}

}  // namespace

QString ModelText(const TFinance& AFin)
{
    QStringList lines;
    AddTable(lines, AFin.InitialData);
    lines << QStringLiteral("rows %1, cols %2").arg(AFin.Rows()).arg(AFin.Cols());
    lines << QStringLiteral("time \"%1\", money \"%2\", money index %3")
                 .arg(Name(AFin.ParameterTime()), Name(AFin.ParameterMoney()))
                 .arg(AFin.MoneyIndex());
    lines << QStringLiteral("time candidates: ") + Names(AFin.ParametersTimePossible());
    lines << QStringLiteral("money candidates: ") + Names(AFin.ParametersBasePossible());
    lines << QStringLiteral("used: ") + Names(AFin.Parameters());
    lines << QStringLiteral("periods: base %1 - %2, current %3 - %4")
                 .arg(Exact(AFin.BasePeriodFrom()), Exact(AFin.BasePeriodTo()), Exact(AFin.CurPeriodFrom()),
                      Exact(AFin.CurPeriodTo()));
    lines << QStringLiteral("period clusters: base \"%1\", current \"%2\"")
                 .arg(Name(AFin.BasePeriod()), Name(AFin.CurPeriod()));
    AddCluster(lines, QStringLiteral("all "), AFin.All());
    lines << QStringLiteral("all's column: \"%1\"").arg(Name(AFin.All()->Parameter));
    QStringList filters;
    for (const TCluster* filter : AFin.Filters())
        filters << filter->Name;
    lines << QStringLiteral("filters: ") + filters.join(QStringLiteral(" | "));
    lines << QStringLiteral("entries: ") + Records(AFin.Timons());
    TDigest entryRows;
    // Row numbers alone, in list order. A row entry that moves shows here even when the record
    // digest above matches.
    for (const int row : AFin.TimonRows())
        entryRows.Add(row);
    TDigest filtered;
    for (const int row : AFin.InitialDataFiltered())
        filtered.Add(row);
    lines << QStringLiteral("entry rows: %1 #%2, filtered rows: %3 #%4")
                 .arg(AFin.TimonRows().size())
                 .arg(entryRows.Text())
                 .arg(AFin.InitialDataFiltered().size())
                 .arg(filtered.Text());
    // Every parameter of ParametersInitial is printed, whether in use or not, each in its list's
    // order.
    for (const auto& parameter : AFin.ParametersInitial())
        AddParameter(lines, *parameter);
    // The closing newline lets texts be joined or compared line by line without the last line
    // running into the next.
    return lines.join(u'\n') + u'\n';
}
