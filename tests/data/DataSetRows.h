#pragma once

#include "DataSet.h"

#include <QStringList>

#include <vector>

// A data set read whole: the field names, then one list of value texts per record.
inline std::vector<QStringList> DataSetRows(TDataSet& ADataSet)
{
    std::vector<QStringList> rows;
    QStringList names;
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        names << ADataSet.FieldName(i);
    rows.push_back(names);
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        QStringList values;
        for (int i = 0; i < ADataSet.FieldCount(); ++i)
            values << ADataSet.FieldText(i);
        rows.push_back(values);
    }
    return rows;
}
