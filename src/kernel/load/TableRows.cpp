#include "Finance.h"
#include "KernelUserLink.h"
#include "ParallelRun.h"
#include "TableLoad.h"
#include "TextIdMemo.h"

#include "Conversions.h"
#include "pvConstants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// An amount rounded to two decimals, halves to even. A half is judged on the decimal text
// the number came from: 2.675 is a half even though its nearest double lies just below.
double RoundMoney(double AValue)
{
    const double scaled = AValue * 100.0;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    const double tolerance = 4 * DBL_EPSILON * std::max(1.0, std::fabs(scaled));
    double rounded;
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    else
        rounded = std::round(scaled);
    return rounded / 100.0;
}

// A cell converted once per distinct text.
struct TConverted {
    bool Ok;
    double Value;
};

// What a column makes of one distinct text.
struct TColumnText {
    int Entries;
    bool Parsed;
    bool Reserved;
    bool IsNumber;
    double Number;
    TCluster* Cluster;
};

// Takes the numbers and value clusters of one column from its cells, over every entry of
// the kernel's Timons, one column after the other so each column's texts are met once.
class TColumnCollector {
public:
    // AOrder, when not empty, is the order of the entries by time: clusters filled in that
    // order need no sorting afterwards.
    TColumnCollector(const TStringTable& ATable, const FormatSettings& AFormat,
                     const std::vector<TTimon*>& ARecords, const std::vector<int>& ARows,
                     const std::vector<std::uint32_t>& AOrder, TStringTable::TTextId ANoValueId)
        : FTable(ATable), FFormat(AFormat), FRecords(ARecords), FRows(ARows), FOrder(AOrder),
          FNoValueId(ANoValueId), FTexts(ATable.PoolSize()), FIds(ARecords.size())
    {
        FRecordsByTime.reserve(AOrder.size());
        for (const std::uint32_t entry : AOrder)
            FRecordsByTime.push_back(ARecords[entry]);
    }

    // AKnownNumbers: every cell of the column among the entries is known to be a number.
    void Collect(TParameter& AParameter, bool AIsUsed, bool AKnownNumbers);

private:
    using TTextId = TStringTable::TTextId;

    static TColumnText NewText(TTextId) { return {}; }
    void CountTexts(TParameter& AParameter, bool AMakesClusters, bool AKeepsNumbers);
    void CollectClusters(TParameter& AParameter);
    static void FindOrMakeCluster(TParameter& AParameter, QStringView AText,
                                  TColumnText& AColumnText);

    const TStringTable& FTable;
    const FormatSettings& FFormat;
    const std::vector<TTimon*>& FRecords;
    const std::vector<int>& FRows;
    const std::vector<std::uint32_t>& FOrder;
    const TStringTable::TTextId FNoValueId;
    TTextIdMemo<TColumnText> FTexts;
    // The column's cell of each entry, read from the table once.
    std::vector<TTextId> FIds;
    // The records of FOrder's entries, in that order.
    std::vector<TTimon*> FRecordsByTime;
};

void TColumnCollector::Collect(TParameter& AParameter, bool AIsUsed, bool AKnownNumbers)
{
    AParameter.LastCluster = nullptr;
    // Only used columns are shown, counted, searched, filtered and grouped by their numbers:
    // the others need no value clusters and no numbers until a reload makes them used. Each
    // column still learns whether it stays numeric.
    const bool makesClusters = AIsUsed && AParameter.ParameterType == ptString;
    const bool checksNumbers = AParameter.IsNumerical && (AIsUsed || !AKnownNumbers);
    if (!makesClusters && !checksNumbers)
        return;
    const int column = AParameter.IndexInDataSet;
    for (std::size_t entry = 0; entry < FRecords.size(); ++entry)
        FIds[entry] = FTable.CellId(FRows[entry], column);
    FTexts.Forget();
    CountTexts(AParameter, makesClusters, AIsUsed);
    if (makesClusters)
        CollectClusters(AParameter);
}

// In row order: the numbers, how many entries each text has, and the cluster of each text,
// named by the first text met.
void TColumnCollector::CountTexts(TParameter& AParameter, bool AMakesClusters, bool AKeepsNumbers)
{
    if (AParameter.IsNumerical && AKeepsNumbers) {
        AParameter.FValues.reserve(FRecords.size());
        AParameter.FValueRecords.reserve(FRecords.size());
    }
    for (std::size_t entry = 0; entry < FRecords.size(); ++entry) {
        const TTextId id = FIds[entry];
        if (id == FNoValueId)
            continue;
        TColumnText& text = FTexts.Get(id, NewText);
        if (text.Entries++ == 0 && AMakesClusters)
            FindOrMakeCluster(AParameter, FTable.Text(id), text);
        if (!AParameter.IsNumerical || id == TStringTable::EmptyId)
            continue;
        if (!text.Parsed) {
            text.Parsed = true;
            text.IsNumber = TryStrToFloat(FTable.Text(id), FFormat, text.Number);
        }
        if (!text.IsNumber) {
            // A column stays numeric only while every non-empty cell is a number.
            AParameter.IsNumerical = false;
            AParameter.FValues.clear();
            AParameter.FValues.shrink_to_fit();
            AParameter.FValueRecords.clear();
            AParameter.FValueRecords.shrink_to_fit();
        } else if (AKeepsNumbers) {
            AParameter.FValues.push_back(text.Number);
            AParameter.FValueRecords.push_back(FRecords[entry]);
        }
    }
}

void TColumnCollector::CollectClusters(TParameter& AParameter)
{
    const std::size_t count = FRecords.size();
    const bool byTime = !FOrder.empty();
    for (std::size_t i = 0; i < count; ++i) {
        const TTextId id = FIds[byTime ? FOrder[i] : i];
        if (id == FNoValueId)
            continue;
        TColumnText& text = FTexts.Get(id, NewText);
        // Room for all the text's entries, so the record list is allocated once.
        if (!text.Reserved) {
            text.Reserved = true;
            text.Cluster->Timons.reserve(text.Cluster->Timons.size() + std::size_t(text.Entries));
        }
        text.Cluster->Timons.push_back(byTime ? FRecordsByTime[i] : FRecords[i]);
    }
    // The cluster of the last row that gave this column a value.
    for (std::size_t entry = count; entry-- > 0;) {
        if (FIds[entry] != FNoValueId) {
            AParameter.LastCluster = FTexts.Get(FIds[entry], NewText).Cluster;
            break;
        }
    }
}

// The cluster of a text, found without regard to letter case or made at its first sight.
void TColumnCollector::FindOrMakeCluster(TParameter& AParameter, QStringView AText,
                                         TColumnText& AColumnText)
{
    AColumnText.Cluster = AParameter.FClusterStringsInitial.Find(AText);
    if (!AColumnText.Cluster) {
        // The cluster keeps its own copy: the table's texts go when the table is cleared.
        const QString name = AText.toString();
        AColumnText.Cluster = AParameter.NewCluster(name);
        AParameter.FClusterStringsInitial.Add(name, AColumnText.Cluster);
    }
}

// The entries of Timons in ascending time, equal times in row order; empty when they are in
// that order already.
std::vector<std::uint32_t> EntriesByTime(const std::vector<TTimon*>& ARecords)
{
    const auto earlier = [](const TTimon* ALeft, const TTimon* ARight) {
        return ALeft->Time < ARight->Time;
    };
    if (std::is_sorted(ARecords.begin(), ARecords.end(), earlier))
        return {};
    std::vector<std::pair<TDateTime, std::uint32_t>> keys(ARecords.size());
    for (std::size_t entry = 0; entry < ARecords.size(); ++entry)
        keys[entry] = {ARecords[entry]->Time, std::uint32_t(entry)};
    ParallelSort(keys);
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].second;
    return order;
}

}  // namespace

bool TTableLoad::IsContinuation(int ARow) const
{
    if (FTable.CellId(ARow, 0) != FNoValueId)
        return false;
    if (const TParameter* time = FFin.FParameterTime)
        if (FTable.CellId(ARow, time->IndexInDataSet) != FNoValueId)
            return false;
    if (const TParameter* money = FFin.FParameterMoney)
        if (FTable.CellId(ARow, money->IndexInDataSet) != FNoValueId)
            return false;
    return true;
}

bool TTableLoad::ReadRecords()
{
    const FormatSettings& format = FFin.Format();
    const TParameter* money = FFin.FParameterMoney;
    const TParameter* time = FFin.FParameterTime;
    TTextIdMemo<TConverted> amounts(money ? FTable.PoolSize() : 0);
    TTextIdMemo<TConverted> dates(time ? FTable.PoolSize() : 0);
    const auto convertAmount = [&](TTextId AId) {
        TConverted result{};
        result.Ok = TryStrToFloat(FTable.Text(AId), format, result.Value);
        if (result.Ok)
            result.Value = RoundMoney(result.Value);
        return result;
    };
    const auto convertDate = [&](TTextId AId) {
        TConverted result{};
        const QStringView text = FTable.Text(AId);
        if (time->IsMonths && text.size() == 7) {
            char16_t firstOfMonth[10] = {u'0', u'1', u'.'};
            std::copy(text.utf16(), text.utf16() + 7, firstOfMonth + 3);
            result.Ok = TryStrToDateTime(QStringView(firstOfMonth, 10), format, result.Value);
        } else {
            result.Ok = TryStrToDateTime(text, format, result.Value);
        }
        return result;
    };

    const int lastRow = FTable.RowCount() - 1;
    FFin.FAll->Timons.reserve(std::size_t(lastRow));
    FFin.FTimons.reserve(std::size_t(lastRow));
    FFin.FTimonRows.reserve(std::size_t(lastRow));
    bool ignoreAll = false;
    TTimon* current = nullptr;
    for (int row = 1; row <= lastRow; ++row) {
        if (IsContinuation(row)) {
            if (!current)
                continue;
            FFin.FTimons.push_back(current);
        } else {
            TConverted amount{true, 0};
            TConverted date{true, 0};
            const TParameter* bad = nullptr;
            if (money) {
                amount = amounts.Get(FTable.CellId(row, money->IndexInDataSet), convertAmount);
                if (!amount.Ok)
                    bad = money;
            }
            if (time && !bad) {
                date = dates.Get(FTable.CellId(row, time->IndexInDataSet), convertDate);
                if (!date.Ok)
                    bad = time;
            }
            if (bad) {
                // A rejected row leaves nothing, and the rows that continue it go with it.
                current = nullptr;
                if (ignoreAll)
                    continue;
                const QString message = QLatin1Char('"') + FTable.Cell(row, bad->IndexInDataSet).toString()
                                        + QLatin1String("\" ") + SInvalidNumericValue;
                const TDataErrorResult answer =
                    FFin.UserLink().AskDataError(message, QString::number(row + 1), bad->Name);
                if (answer == erCancel)
                    return false;
                if (answer == erIgnoreAll)
                    ignoreAll = true;
                continue;
            }
            current = FFin.NewRecord();
            current->Time = date.Value;
            current->Money = amount.Value;
        }
        current->Row = row;
        current->Filter = 1;
        current->Period = ptDefault;
        FFin.FTimonRows.push_back(row);
    }
    FFin.FRows = int(FFin.FTimons.size());
    return true;
}

void TTableLoad::CollectColumns()
{
    const std::vector<std::uint32_t> order =
        FFin.IsTimeUsed() ? EntriesByTime(FFin.FTimons) : std::vector<std::uint32_t>();
    TColumnCollector collector(FTable, FFin.Format(), FFin.FTimons, FFin.FTimonRows, order,
                               FNoValueId);
    const std::vector<TParameter*>& used = FFin.FParameters;
    for (const auto& parameter : FFin.FParametersInitial) {
        const bool isUsed = std::find(used.begin(), used.end(), parameter.get()) != used.end();
        // Every record's amount cell was read as a number, or the row got no record; the
        // cells of the rows that continue a record hold no value.
        const bool knownNumbers = parameter.get() == FFin.FParameterMoney;
        collector.Collect(*parameter, isUsed, knownNumbers);
    }
}
