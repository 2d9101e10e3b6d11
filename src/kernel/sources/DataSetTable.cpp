#include "DataSetTable.h"

#include "Conversions.h"
#include "DataSet.h"
#include "PartRows.h"
#include "PartTexts.h"
#include "RecordTexts.h"
#include "StringTable.h"
#include "WorkQueue.h"
#include "pvConstants.h"

#include <QStringList>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

// The values a batch of records holds: enough that a thread's share of the work outweighs
// handing it over, few enough that the batches in flight hold little memory.
constexpr int BatchValues = 1 << 18;
// Batches read ahead of the threads that intern them.
constexpr std::size_t BatchesWaiting = 4;

[[noreturn]] void RefuseTooManyRecords(const FormatSettings& AFormat, TStringTable& ATable)
{
    ATable.Clear();
    throw DataAccessError(SQueryTooLarge.arg(CountToStr(MaxDataSetRecords, AFormat)).toStdString());
}

// Batches handed back by the threads once interned, to be filled again.
class TSpareBatches {
public:
    std::shared_ptr<TRecordTexts> Take()
    {
        std::lock_guard lock(FMutex);
        if (FBatches.empty())
            return std::make_shared<TRecordTexts>();
        std::shared_ptr<TRecordTexts> batch = std::move(FBatches.back());
        FBatches.pop_back();
        batch->Clear();
        return batch;
    }
    void Give(std::shared_ptr<TRecordTexts> ABatch)
    {
        std::lock_guard lock(FMutex);
        FBatches.push_back(std::move(ABatch));
    }

private:
    std::mutex FMutex;
    std::vector<std::shared_ptr<TRecordTexts>> FBatches;
};

// Interns a batch as the text reader interns a part of a file: by the bytes of each value, a
// text decoded only when first met.
void InternBatch(const TRecordTexts& ABatch, int ARecords, TTextPool& APool, TPartRows& APart)
{
    TPartTexts texts(APool, QByteArrayLiteral("UTF-8"));
    constexpr qsizetype Chunk = 256;
    QByteArrayView values[Chunk];
    TTextPool::TTextId ids[Chunk];
    for (qsizetype from = 0; from < ABatch.Count(); from += Chunk) {
        const qsizetype count = std::min(Chunk, ABatch.Count() - from);
        for (qsizetype k = 0; k < count; ++k)
            values[k] = ABatch.Text(from + k);
        texts.InternAll(values, std::size_t(count), ids);
        for (qsizetype k = 0; k < count; ++k)
            APart.Cells.Append(ids[k]);
    }
    APart.Rows = ARecords;
}

}  // namespace

void ReadDataSetTable(TDataSet& ADataSet, const FormatSettings& AFormat, TStringTable& ATable)
{
    ATable.Clear();
    ADataSet.First();
    const int fieldCount = ADataSet.FieldCount();
    QStringList header;
    header.reserve(fieldCount);
    for (int k = 0; k < fieldCount; ++k)
        header << ADataSet.FieldName(k);

    // The batches are completed and interned on other threads while the next is read, each
    // into a part of its own; the parts then join in the order of the records.
    const int batchRecords = std::max(1, BatchValues / std::max(fieldCount, 1));
    std::deque<TPartRows> parts;
    std::deque<TTextPool> pools;
    TSpareBatches spares;
    {
        TWorkQueue queue(BatchesWaiting);
        int records = 0;
        while (!ADataSet.Eof()) {
            std::shared_ptr<TRecordTexts> batch = spares.Take();
            // One record past the most is asked for, so that a query of too many is known.
            const int read = ADataSet.ReadRecords(*batch, std::min(batchRecords, MaxDataSetRecords + 1 - records));
            if (read == 0)
                break;
            records += read;
            if (records > MaxDataSetRecords)
                RefuseTooManyRecords(AFormat, ATable);
            TPartRows& part = parts.emplace_back();
            TTextPool& pool = pools.emplace_back();
            queue.Submit([&part, &pool, &spares, read, batch] {
                batch->Complete();
                InternBatch(*batch, read, pool, part);
                spares.Give(batch);
            });
        }
        queue.Finish();
    }
    std::vector<TPartRows> partList(std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    std::vector<TTextPool> poolList(std::make_move_iterator(pools.begin()), std::make_move_iterator(pools.end()));
    parts.clear();
    pools.clear();
    JoinPartRows(header, fieldCount, partList, poolList, ATable);
}
