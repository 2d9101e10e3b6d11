#include "ColumnCollector.h"

#include "Cluster.h"
#include "Parameter.h"
#include "ParallelRun.h"
#include "TextOrder.h"

#include "Conversions.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr std::uint32_t NoNumber = TColumnTexts::NoNumber;

}  // namespace

TColumnCollector::TColumnCollector(const TStringTable& ATable, const FormatSettings& AFormat,
                                   const std::vector<TTimon*>& AEntries, const std::vector<int>& ARows,
                                   TTextId ANoValueId)
    : FTable(ATable), FFormat(AFormat), FEntries(AEntries), FRows(ARows), FNoValueId(ANoValueId)
{
}

void TColumnCollector::Collect(TParameter& AParameter, bool AMakesClusters, bool AKeepsNumbers,
                               TTextId* ACellsByTime, TTimon* const* ARecordsByTime)
{
    FColumn = AParameter.IndexInDataSet;
    // The entries' numbers in row order, which is their time order when no cells in time order
    // are given.
    TBufferVector<std::uint32_t> entryNumbers;
    if (!ACellsByTime && (AMakesClusters || AKeepsNumbers))
        entryNumbers.resize(FEntries.size());
    const std::uint32_t lastNumber = NumberTexts(entryNumbers.empty() ? nullptr : entryNumbers.data());
    if (AParameter.IsNumerical)
        CollectNumbers(AParameter, AKeepsNumbers, entryNumbers.empty() ? nullptr : entryNumbers.data());
    if (!AMakesClusters)
        return;

    std::uint32_t* numbersByTime = entryNumbers.data();
    if (ACellsByTime) {
        // The cells in time order become their numbers, in place.
        numbersByTime = ACellsByTime;
        for (std::size_t i = 0; i < FEntries.size(); ++i)
            numbersByTime[i] = ACellsByTime[i] == FNoValueId ? NoNumber : FTexts->Find(ACellsByTime[i]);
    }
    FTexts->ReleaseLookup();
    const TBufferVector<std::uint32_t> clusterOf = MakeClusters(AParameter);
    FillClusters(AParameter, clusterOf, numbersByTime, ARecordsByTime);
    // The cluster of the last row that gave this column a value.
    AParameter.LastCluster = lastNumber == NoNumber ? nullptr : AParameter.ClustersInitial[clusterOf[lastNumber]];
}

std::uint32_t TColumnCollector::NumberTexts(std::uint32_t* AEntryNumbers)
{
    TTextId first = ~TTextId(0);
    TTextId last = 0;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        const TTextId id = Id(entry);
        if (id != FNoValueId) {
            first = std::min(first, id);
            last = std::max(last, id);
        }
    }
    FTexts.emplace(first, last, FEntries.size());
    std::uint32_t lastNumber = NoNumber;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        const TTextId id = Id(entry);
        const std::uint32_t number = id == FNoValueId ? NoNumber : FTexts->Number(id);
        if (number != NoNumber)
            lastNumber = number;
        if (AEntryNumbers)
            AEntryNumbers[entry] = number;
    }
    return lastNumber;
}

void TColumnCollector::CollectNumbers(TParameter& AParameter, bool AKeepsNumbers, const std::uint32_t* AEntryNumbers)
{
    // Each distinct text parsed once; a column stays numeric only while every non-empty cell
    // is a number.
    const std::size_t count = FTexts->Count();
    TBufferVector<double> values(count);
    std::atomic<bool> allNumbers = true;
    const auto parse = [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t number = AFrom; number < ATo; ++number) {
            const TTextId id = FTexts->Id(std::uint32_t(number));
            if (id != TStringTable::EmptyId && !TryStrToFloat(FTable.Text(id), FFormat, values[number]))
                allNumbers.store(false, std::memory_order_relaxed);
        }
    };
    ParallelForParts(count, parse);
    if (!allNumbers) {
        AParameter.IsNumerical = false;
        AParameter.FValues = {};
        AParameter.FValueRecords = {};
        return;
    }
    if (!AKeepsNumbers)
        return;
    AParameter.FValues.reserve(FEntries.size());
    AParameter.FValueRecords.reserve(FEntries.size());
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        std::uint32_t number = NoNumber;
        if (AEntryNumbers) {
            number = AEntryNumbers[entry];
        } else if (const TTextId id = Id(entry); id != FNoValueId) {
            number = FTexts->Find(id);
        }
        if (number == NoNumber || FTexts->Id(number) == TStringTable::EmptyId)
            continue;
        AParameter.FValues.push_back(values[number]);
        AParameter.FValueRecords.push_back(FEntries[entry]);
    }
}

TBufferVector<std::uint32_t> TColumnCollector::MakeClusters(TParameter& AParameter)
{
    const std::size_t count = FTexts->Count();
    TBufferVector<std::uint32_t> clusterOf(count);
    std::size_t clusterCount = 0;
    {
        const std::vector<TOrderedText> order =
            OrderCaseInsensitive(count, [this](std::uint32_t ANumber) { return FTable.Text(FTexts->Id(ANumber)); });
        for (const TOrderedText& text : order) {
            if (!text.AlikeToPrevious)
                ++clusterCount;
            clusterOf[text.Number] = std::uint32_t(clusterCount - 1);
        }
    }
    // Each cluster is made at its first text's number, the smallest of the texts alike: in the
    // order the table met the texts, which reads the table's texts in sequence.
    std::vector<TCluster*>& clusters = AParameter.ClustersInitial;
    clusters.assign(clusterCount, nullptr);
    for (std::size_t number = 0; number < count; ++number) {
        TCluster*& cluster = clusters[clusterOf[number]];
        if (!cluster)
            cluster = AParameter.NewCluster(FTable.SharedText(FTexts->Id(std::uint32_t(number))));
    }
    return clusterOf;
}

void TColumnCollector::FillClusters(TParameter& AParameter, const TBufferVector<std::uint32_t>& AClusterOf,
                                    const std::uint32_t* ANumbersByTime, TTimon* const* ARecordsByTime)
{
    const std::vector<TCluster*>& clusters = AParameter.ClustersInitial;
    const std::size_t count = FEntries.size();
    // Room for all the entries of a cluster, so that each list is allocated once.
    {
        TBufferVector<std::uint32_t> entries(clusters.size(), 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (ANumbersByTime[i] != NoNumber)
                ++entries[AClusterOf[ANumbersByTime[i]]];
        }
        for (std::size_t c = 0; c < clusters.size(); ++c)
            clusters[c]->Timons.reserve(entries[c]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (ANumbersByTime[i] != NoNumber)
            clusters[AClusterOf[ANumbersByTime[i]]]->Timons.push_back(ARecordsByTime ? ARecordsByTime[i] : FEntries[i]);
    }
}
