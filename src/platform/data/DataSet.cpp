#include "DataSet.h"

#include "RecordTexts.h"

int TDataSet::ReadRecords(TRecordTexts& ATexts, int AMaxRecords)
{
    const int fieldCount = FieldCount();
    int records = 0;
    for (; records < AMaxRecords && !Eof(); ++records, Next()) {
        for (int k = 0; k < fieldCount; ++k)
            AppendFieldText(k, ATexts);
    }
    return records;
}

void TDataSet::AppendFieldText(int AIndex, TRecordTexts& ATexts) const
{
    ATexts.Append(FieldText(AIndex));
}

QString TDataSet::AppendedFieldText(int AIndex) const
{
    if (Eof())
        return {};
    TRecordTexts text;
    AppendFieldText(AIndex, text);
    text.Complete();
    return QString::fromUtf8(text.Text(0));
}
