#pragma once

#include "DataSet.h"
#include "RecordTexts.h"

#include <QStringList>

#include <vector>

inline QStringList FieldNames(const TDataSet& ADataSet)
{
    QStringList names;
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        names << ADataSet.FieldName(i);
    return names;
}

// A data set read whole: the field names, then one list of value texts per record.
inline std::vector<QStringList> DataSetRows(TDataSet& ADataSet)
{
    std::vector<QStringList> rows{FieldNames(ADataSet)};
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        QStringList values;
        for (int i = 0; i < ADataSet.FieldCount(); ++i)
            values << ADataSet.FieldText(i);
        rows.push_back(values);
    }
    return rows;
}

// The same, the records read in batches of ABatch as the kernel reads them.
inline std::vector<QStringList> DataSetRowsInBatches(TDataSet& ADataSet, int ABatch)
{
    std::vector<QStringList> rows{FieldNames(ADataSet)};
    ADataSet.First();
    TRecordTexts texts;
    while (ADataSet.ReadRecords(texts, ABatch) > 0) {
    }
    texts.Complete();
    for (qsizetype i = 0; i < texts.Count(); ++i) {
        if (i % ADataSet.FieldCount() == 0)
            rows.emplace_back();
        rows.back() << QString::fromUtf8(texts.Text(i));
    }
    return rows;
}
