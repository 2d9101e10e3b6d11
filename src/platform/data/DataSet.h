#pragma once

#include <QString>

#include <stdexcept>

class TRecordTexts;

// An error of the data-access layer: an unknown provider, a missing driver, a failed
// connection or a failing query. The text carries the database's own message and never a
// password.
class DataAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The records of one query, read from the first to the end, each value as text.
class TDataSet {
public:
    virtual ~TDataSet() = default;

    virtual int FieldCount() const = 0;
    virtual QString FieldName(int AIndex) const = 0;
    // The value of a field of the current record as text; a null value is an empty text.
    virtual QString FieldText(int AIndex) const = 0;

    // Moves to the first record; Eof is true at once when there is none.
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;

    // Appends the values of up to AMaxRecords records, from the current one on, to ATexts,
    // and moves past them; answers how many it read. Once ATexts is completed
    // (TRecordTexts::Complete, on any thread), each value's text is the one FieldText gives.
    int ReadRecords(TRecordTexts& ATexts, int AMaxRecords);

protected:
    // Appends the text of a field of the current record, as FieldText gives it once the batch
    // is completed. A data set that writes its values straight into the batch hands its
    // records over faster.
    virtual void AppendFieldText(int AIndex, TRecordTexts& ATexts) const;
    // FieldText of a data set that writes its texts with AppendFieldText.
    QString AppendedFieldText(int AIndex) const;
};
