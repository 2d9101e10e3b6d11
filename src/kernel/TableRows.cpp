#include "Finance.h"
#include "KernelUserLink.h"
#include "TableLoad.h"
#include "TextIdMemo.h"

#include "Conversions.h"
#include "pvConstants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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
    bool Classified;
    bool IsNumber;
    double Number;
    TCluster* Cluster;
};

// Takes the numbers and value clusters of one column from its cells, over every entry of
// the kernel's Timons, one column after the other so each column's texts are met once.
class TColumnCollector {
public:
    TColumnCollector(const TStringTable& ATable, const FormatSettings& AFormat,
                     const std::vector<TTimon*>& ARecords, const std::vector<int>& ARows,
                     TStringTable::TTextId ANoValueId)
        : FTable(ATable), FFormat(AFormat), FRecords(ARecords), FRows(ARows),
          FNoValueId(ANoValueId), FTexts(ATable.PoolSize())
    {
    }

    void Collect(TParameter& AParameter, bool AMakesClusters);

private:
    using TTextId = TStringTable::TTextId;

    TTextId CellId(std::size_t AEntry, int AColumn) const
    {
        return FTable.CellId(FRows[AEntry], AColumn);
    }
    static TColumnText NewText(TTextId) { return {}; }
    void Classify(TParameter& AParameter, bool AMakesClusters, TTextId AId, TColumnText& AText);

    const TStringTable& FTable;
    const FormatSettings& FFormat;
    const std::vector<TTimon*>& FRecords;
    const std::vector<int>& FRows;
    const TStringTable::TTextId FNoValueId;
    TTextIdMemo<TColumnText> FTexts;
};

void TColumnCollector::Classify(TParameter& AParameter, bool AMakesClusters, TTextId AId,
                                TColumnText& AText)
{
    AText.Classified = true;
    const QString& text = FTable.Text(AId);
    if (AParameter.IsNumerical && AId != TStringTable::EmptyId)
        AText.IsNumber = TryStrToFloat(text, FFormat, AText.Number);
    if (!AMakesClusters)
        return;
    AText.Cluster = AParameter.FClusterStringsInitial.Find(text);
    if (!AText.Cluster) {
        AText.Cluster = AParameter.NewCluster(text);
        AParameter.FClusterStringsInitial.Add(text, AText.Cluster);
    }
    AText.Cluster->Timons.reserve(AText.Cluster->Timons.size() + std::size_t(AText.Entries));
}

void TColumnCollector::Collect(TParameter& AParameter, bool AMakesClusters)
{
    const int column = AParameter.IndexInDataSet;
    FTexts.Forget();
    // Counted first, so every cluster's record list is allocated once.
    if (AMakesClusters) {
        for (std::size_t entry = 0; entry < FRecords.size(); ++entry) {
            const TTextId id = CellId(entry, column);
            if (id != FNoValueId)
                ++FTexts.Get(id, NewText).Entries;
        }
    }
    if (AParameter.IsNumerical) {
        AParameter.FValues.reserve(FRecords.size());
        AParameter.FValueRecords.reserve(FRecords.size());
    }
    AParameter.LastCluster = nullptr;
    for (std::size_t entry = 0; entry < FRecords.size(); ++entry) {
        const TTextId id = CellId(entry, column);
        if (id == FNoValueId)
            continue;
        TColumnText& text = FTexts.Get(id, NewText);
        if (!text.Classified)
            Classify(AParameter, AMakesClusters, id, text);
        if (AParameter.IsNumerical && id != TStringTable::EmptyId) {
            if (text.IsNumber) {
                AParameter.FValues.push_back(text.Number);
                AParameter.FValueRecords.push_back(FRecords[entry]);
            } else {
                // A column stays numeric only while every non-empty cell is a number.
                AParameter.IsNumerical = false;
                AParameter.FValues.clear();
                AParameter.FValues.shrink_to_fit();
                AParameter.FValueRecords.clear();
                AParameter.FValueRecords.shrink_to_fit();
            }
        }
        if (!AMakesClusters)
            continue;
        AParameter.LastCluster = text.Cluster;
        text.Cluster->Timons.push_back(FRecords[entry]);
    }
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
        const QString& text = FTable.Text(AId);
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
                const QString message = QLatin1Char('"') + FTable.Cell(row, bad->IndexInDataSet)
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
    TColumnCollector collector(FTable, FFin.Format(), FFin.FTimons, FFin.FTimonRows, FNoValueId);
    const std::vector<TParameter*>& used = FFin.FParameters;
    for (const auto& parameter : FFin.FParametersInitial) {
        // Only used columns are shown, counted, searched and filtered: the others need no
        // value clusters until a reload makes them used.
        const bool isUsed = std::find(used.begin(), used.end(), parameter.get()) != used.end();
        collector.Collect(*parameter, isUsed && parameter->ParameterType == ptString);
    }
}
