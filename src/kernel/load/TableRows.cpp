#include "Finance.h"
#include "KernelUserLink.h"
#include "ParallelRun.h"
#include "TableLoad.h"
#include "ColumnCollector.h"
#include "LargeBuffers.h"

#include "Conversions.h"
#include "pvConstants.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// An amount rounded to two decimals, halves to even. A half is judged on the decimal text
// the number came from: 2.675 is a half even though its nearest double lies just below.
double RoundMoney(double AValue)
{
    // From 2^52 on every double is a whole number, so it is its own amount to the cent; and
    // scaling the largest of them by 100 would overflow.
    constexpr double WholeNumbersFrom = 4503599627370496.0;
    if (!(std::fabs(AValue) < WholeNumbersFrom))
        return AValue;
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

// How many rows ahead a pass over rows asks for what lies far away in memory.
constexpr std::size_t RowsAhead = 8;

// A text that does not convert: no amount or date converts to it.
constexpr double NotConverted = std::numeric_limits<double>::quiet_NaN();

using TConvertedTexts = TBufferVector<double>;

// The value of each distinct text that a column holds in the data rows (NotConverted for a
// text that does not convert), converted once per text on a few threads; by text id, the ids
// no cell of the column holds left unset.
template <typename TConvert>
TConvertedTexts ConvertColumn(const TStringTable& ATable, int AColumn, const TConvert& AConvert)
{
    const auto poolSize = std::size_t(ATable.PoolSize());
    TBufferVector<std::uint8_t> held(poolSize, 0);
    ParallelForRanges(std::size_t(ATable.DataRowCount()), [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t row = AFrom + 1; row <= ATo; ++row) {
            if (row + RowsAhead <= ATo)
                __builtin_prefetch(&held[ATable.CellId(int(row + RowsAhead), AColumn)], 1);
            std::atomic_ref<std::uint8_t>(held[ATable.CellId(int(row), AColumn)]).store(1, std::memory_order_relaxed);
        }
    });
    TConvertedTexts values(poolSize);
    ParallelForRanges(poolSize, [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t id = AFrom; id < ATo; ++id) {
            if (held[id])
                values[id] = AConvert(TStringTable::TTextId(id));
        }
    });
    return values;
}

}  // namespace

// The records the rows make, before they take their place in time order.
struct TTableLoad::TRowRecords {
    // Each record's time and index, sorted in place into the time order.
    TBufferVector<std::pair<TDateTime, std::uint32_t>> Times;
    TBufferVector<double> Money;
    // The last row that made or continued each record; none when record i is row i + 1.
    TBufferVector<int> Rows;
    // The record of each entry of Timons; none when each record is one entry.
    TBufferVector<std::uint32_t> EntryRecords;
};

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
    const auto convertAmount = [&](TTextId AId) {
        double value = 0;
        return TryStrToFloat(FTable.Text(AId), format, value) ? RoundMoney(value) : NotConverted;
    };
    const auto convertDate = [&](TTextId AId) {
        const QStringView text = FTable.Text(AId);
        double value = 0;
        bool ok;
        if (time->IsMonths && text.size() == 7) {
            char16_t firstOfMonth[10] = {u'0', u'1', u'.'};
            std::copy(text.utf16(), text.utf16() + 7, firstOfMonth + 3);
            ok = TryStrToDateTime(QStringView(firstOfMonth, 10), format, value);
        } else {
            ok = TryStrToDateTime(text, format, value);
        }
        return ok ? value : NotConverted;
    };
    // Every distinct amount and date is converted first, on several threads; the rows then
    // only look them up.
    TConvertedTexts amounts;
    TConvertedTexts dates;
    if (money)
        amounts = ConvertColumn(FTable, money->IndexInDataSet, convertAmount);
    if (time)
        dates = ConvertColumn(FTable, time->IndexInDataSet, convertDate);
    // The column whose cell makes the row bad, or none.
    const auto readRow = [&](int ARow, TDateTime& ATime, double& AMoney) -> const TParameter* {
        ATime = 0;
        AMoney = 0;
        if (money) {
            AMoney = amounts[FTable.CellId(ARow, money->IndexInDataSet)];
            if (std::isnan(AMoney))
                return money;
        }
        if (time) {
            ATime = dates[FTable.CellId(ARow, time->IndexInDataSet)];
            if (std::isnan(ATime))
                return time;
        }
        return nullptr;
    };

    // Mostly every row makes a record of its own: then the rows are read on several threads.
    // A bad row (which asks the user, in row order) or a continuation row takes the loop below.
    const int rowCount = FTable.DataRowCount();
    TRowRecords records;
    records.Times.resize(std::size_t(rowCount));
    records.Money.resize(std::size_t(rowCount));
    std::atomic<bool> plain = true;
    ParallelForRanges(std::size_t(rowCount), [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t i = AFrom; i < ATo && plain.load(std::memory_order_relaxed); ++i) {
            const int row = int(i) + 1;
            // A row's amount and date stand anywhere among the converted texts.
            if (money && i + RowsAhead < ATo)
                __builtin_prefetch(&amounts[FTable.CellId(row + int(RowsAhead), money->IndexInDataSet)]);
            records.Times[i].second = std::uint32_t(i);
            if (IsContinuation(row) || readRow(row, records.Times[i].first, records.Money[i]))
                plain = false;
        }
    });
    if (plain) {
        FFin.FTimonRows.resize(std::size_t(rowCount));
        for (int i = 0; i < rowCount; ++i)
            FFin.FTimonRows[std::size_t(i)] = i + 1;
    } else if (!ReadRowByRow(records, readRow)) {
        return false;
    }
    TConvertedTexts().swap(amounts);
    TConvertedTexts().swap(dates);
    PlaceRecords(records);
    FFin.FRows = int(FFin.FTimons.size());
    return true;
}

template <typename TReadRow>
bool TTableLoad::ReadRowByRow(TRowRecords& ARecords, const TReadRow& AReadRow)
{
    const int lastRow = FTable.RowCount() - 1;
    ARecords.Times.clear();
    ARecords.Money.clear();
    ARecords.Rows.reserve(std::size_t(lastRow));
    ARecords.EntryRecords.reserve(std::size_t(lastRow));
    FFin.FTimonRows.reserve(std::size_t(lastRow));
    bool ignoreAll = false;
    constexpr std::uint32_t NoRecord = ~std::uint32_t(0);
    std::uint32_t current = NoRecord;
    for (int row = 1; row <= lastRow; ++row) {
        if (IsContinuation(row)) {
            if (current == NoRecord)
                continue;
        } else {
            TDateTime time = 0;
            double amount = 0;
            if (const TParameter* bad = AReadRow(row, time, amount)) {
                // A rejected row leaves nothing, and the rows that continue it go with it.
                current = NoRecord;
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
            current = std::uint32_t(ARecords.Times.size());
            ARecords.Times.emplace_back(time, current);
            ARecords.Money.push_back(amount);
            ARecords.Rows.push_back(row);
        }
        // A record's row is the last row that made or continued it.
        ARecords.Rows[current] = row;
        ARecords.EntryRecords.push_back(current);
        FFin.FTimonRows.push_back(row);
    }
    return true;
}

// The kernel's records are made in time order, equal times in row order, which is the order
// every recalculation walks them in: All lists them so from the start, and nothing has to be
// moved into that order later. Timons lists every entry's record in row order.
void TTableLoad::PlaceRecords(TRowRecords& ARecords)
{
    TBufferVector<std::pair<TDateTime, std::uint32_t>>& byTime = ARecords.Times;
    const std::size_t count = byTime.size();
    const bool inTimeOrder = std::is_sorted(byTime.begin(), byTime.end(),
                                            [](const auto& ALeft, const auto& ARight) { return ALeft.first < ARight.first; });
    if (!inTimeOrder)
        ParallelSort(byTime);

    TRecordStore& store = FFin.FRecords;
    const std::size_t firstRecord = store.Size();
    store.AppendMany(count);
    TRecordList& all = FFin.FAll->Timons;
    all.resize(count);
    TBufferVector<std::uint32_t> positions(count);
    ParallelForRanges(count, [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t position = AFrom; position < ATo; ++position) {
            const std::uint32_t made = byTime[position].second;
            TTimon& record = store[firstRecord + position];
            record.Time = byTime[position].first;
            record.Money = ARecords.Money[made];
            record.Row = ARecords.Rows.empty() ? int(made) + 1 : ARecords.Rows[made];
            record.Filter = 1;
            record.Period = ptDefault;
            all[position] = &record;
            positions[made] = std::uint32_t(position);
        }
    });
    TBufferVector<double>().swap(ARecords.Money);
    TBufferVector<int>().swap(ARecords.Rows);
    const TBufferVector<std::uint32_t>& entryRecords = ARecords.EntryRecords;
    const bool oneEntryEach = entryRecords.empty();
    const std::size_t entryCount = oneEntryEach ? count : entryRecords.size();
    std::vector<TTimon*>& entries = FFin.FTimons;
    entries.resize(entryCount);
    ParallelForRanges(entryCount, [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t entry = AFrom; entry < ATo; ++entry)
            entries[entry] = all[positions[oneEntryEach ? entry : entryRecords[entry]]];
    });

    // The entries in time order, for the clusters: each record's entries in row order, the
    // records in time order; none when that is the entries' own order.
    FEntriesByTime.clear();
    if (inTimeOrder)
        return;
    if (oneEntryEach) {
        FEntriesByTime.resize(count);
        for (std::size_t position = 0; position < count; ++position)
            FEntriesByTime[position] = byTime[position].second;
        return;
    }
    TBufferVector<std::uint32_t> firstEntry(count + 1, 0);  // by position, counted first
    for (const std::uint32_t made : entryRecords)
        ++firstEntry[positions[made] + 1];
    for (std::size_t position = 0; position < count; ++position)
        firstEntry[position + 1] += firstEntry[position];
    FEntriesByTime.resize(entryRecords.size());
    for (std::size_t entry = 0; entry < entryRecords.size(); ++entry)
        FEntriesByTime[firstEntry[positions[entryRecords[entry]]]++] = std::uint32_t(entry);
}

void TTableLoad::CollectColumns()
{
    const std::vector<TTimon*>& entries = FFin.FTimons;
    const std::size_t entryCount = entries.size();
    // Only used columns are shown, counted, searched, filtered and grouped by their numbers:
    // the others need no value clusters and no numbers until a reload makes them used. Each
    // column still learns whether it stays numeric.
    struct TColumnWork {
        TParameter* Parameter;
        bool MakesClusters;
        bool KeepsNumbers;
    };
    std::vector<TColumnWork> work;
    const std::vector<TParameter*>& used = FFin.FParameters;
    for (const auto& parameter : FFin.FParametersInitial) {
        parameter->LastCluster = nullptr;
        const bool isUsed = std::find(used.begin(), used.end(), parameter.get()) != used.end();
        // Every record's amount cell was read as a number, or the row got no record; the
        // cells of the rows that continue a record hold no value.
        const bool knownNumbers = parameter.get() == FFin.FParameterMoney;
        const bool makesClusters = isUsed && parameter->ParameterType == ptString;
        const bool checksNumbers = parameter->IsNumerical && (isUsed || !knownNumbers);
        if (makesClusters || checksNumbers)
            work.push_back({parameter.get(), makesClusters, isUsed});
    }

    // The columns' cells with the entries in time order, every column's at once: each entry's
    // row is read once wherever it lies, and each column's cells are then read in sequence.
    TBufferVector<TTextId> idsByTime;
    TBufferVector<TTimon*> recordsByTime;
    const bool byTime = !FEntriesByTime.empty();
    if (byTime) {
        idsByTime.resize(work.size() * entryCount);
        ParallelForRanges(entryCount, [&](std::size_t AFrom, std::size_t ATo) {
            for (std::size_t i = AFrom; i < ATo; ++i) {
                // The rows lie all over the table: each is asked for a few entries ahead.
                if (i + RowsAhead < ATo)
                    __builtin_prefetch(FTable.RowIds(FFin.FTimonRows[FEntriesByTime[i + RowsAhead]]));
                const TTextId* const row = FTable.RowIds(FFin.FTimonRows[FEntriesByTime[i]]);
                for (std::size_t k = 0; k < work.size(); ++k)
                    idsByTime[k * entryCount + i] = row[work[k].Parameter->IndexInDataSet];
            }
        });
        // Each record one entry: All lists the records in time order already.
        if (entryCount != FFin.FAll->Timons.size()) {
            recordsByTime.resize(entryCount);
            ParallelForRanges(entryCount, [&](std::size_t AFrom, std::size_t ATo) {
                for (std::size_t i = AFrom; i < ATo; ++i)
                    recordsByTime[i] = entries[FEntriesByTime[i]];
            });
        }
    }
    TTimon* const* const records = recordsByTime.empty() ? FFin.FAll->Timons.data() : recordsByTime.data();
    ParallelFor(work.size(), [&](std::size_t AIndex) {
        const TColumnWork& column = work[AIndex];
        TColumnCollector collector(FTable, FFin.Format(), entries, FFin.FTimonRows, FNoValueId);
        collector.Collect(*column.Parameter, column.MakesClusters, column.KeepsNumbers,
                          byTime ? idsByTime.data() + AIndex * entryCount : nullptr, byTime ? records : nullptr);
    });
    TBufferVector<std::uint32_t>().swap(FEntriesByTime);
}
