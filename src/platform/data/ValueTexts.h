#pragma once

#include "FormatSettings.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTime>

class TRecordTexts;

// The texts of database values as the user's regional settings show them, as a date or a
// number field reads in any database: numbers as FloatToStr writes them, dates in the short
// date format, a date with a time of day with its time, Booleans as "True" and "False". Each
// is appended to a batch of record texts without a text object of its own. Numbers and dates
// wait in the batch as they came, and Complete gives them their texts on the thread that
// completes the batch, so that the one thread that reads the records only copies them.
class TValueTexts {
public:
    explicit TValueTexts(const FormatSettings& AFormat) : FFormat(AFormat) {}

    void AppendNumber(double AValue, TRecordTexts& ATexts) const;
    void AppendInteger(qint64 AValue, TRecordTexts& ATexts) const;
    void AppendBoolean(bool AValue, TRecordTexts& ATexts) const;
    void AppendDate(QDate ADate, TRecordTexts& ATexts) const;
    void AppendDateTime(const QDateTime& AValue, TRecordTexts& ATexts) const;
    void AppendTime(QTime AValue, TRecordTexts& ATexts) const;
    // A text of an SQLite database, valid UTF-8. SQLite has no date type: dates are kept as ISO
    // 8601 text ("2024-03-31", "2024-03-31 14:05:00"), and such a text is shown as a date; any
    // other text as it stands.
    void AppendSqliteText(QByteArrayView AUtf8, TRecordTexts& ATexts) const;

    // Writes the texts of ALater into ATexts, those of the values appended for later made now.
    // Safe on several threads at once.
    void Complete(const TRecordTexts& ALater, TRecordTexts& ATexts) const;

private:
    FormatSettings FFormat;
};
