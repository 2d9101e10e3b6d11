/*
 * Turns database values into display texts inside a TRecordTexts batch. Integers and Booleans are
 * written at once, while doubles, Julian days and date-like SQLite texts are stored as "later"
 * entries: the kind character plus the raw value bytes, which TRecordTexts::IsLater recognises.
 * Complete then walks the finished batch, copies plain texts through and turns each later entry
 * into its regional text with the stored FormatSettings. Date texts are cached per call, so
 * nothing is shared between calls.
 */
#include "ValueTexts.h"

#include "Conversions.h"
#include "RecordTexts.h"

#include <QHash>

#include <charconv>
#include <cstring>

namespace {

TDateTime DateTimeOf(const QDateTime& AValue)
{
    // The time becomes a fraction of a day added to the day number: 12:00 is 43,200,000 ms, so 0.5
    // is added.
    return DateFromQDate(AValue.date()) + AValue.time().msecsSinceStartOfDay() / 86400000.0;
}

bool IsDigit(char AChar)
{
    return AChar >= '0' && AChar <= '9';
}

bool LooksLikeIsoDate(QByteArrayView AText)
{
    // Only the first ten bytes are checked in full: "2024-03-31" and "2024-03-31 14:05" pass,
    // while "2024-03-31x" fails at index 10; a bad time part is caught later in Complete.
    if (AText.size() < 10 || AText[4] != '-' || AText[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(AText[i]))
            return false;
    }
    return AText.size() == 10 || AText[10] == ' ' || AText[10] == 'T';
}

int Number(QByteArrayView ADigits)
{
    // No digit check here: callers pass only the positions LooksLikeIsoDate has already checked,
    // so "03" gives 3.
    int value = 0;
    for (const char digit : ADigits)
        value = value * 10 + (digit - '0');
    return value;
}

// The kinds of values appended for later, and what follows the kind.
constexpr char NumberLater = 'n';      // a double
constexpr char DayLater = 'd';         // a Julian day, 64 bits
constexpr char SqliteDateLater = 's';  // an ISO 8601 text

template <typename T>
QByteArrayView BytesOf(const T& AValue)
{
    // The value's bytes in machine order, read back by ValueOf on the same machine.
    return QByteArrayView(reinterpret_cast<const char*>(&AValue), sizeof AValue);
}

template <typename T>
T ValueOf(QByteArrayView ABytes)
{
    T value;
    // memcpy, because the bytes inside the batch need not be aligned for T.
    std::memcpy(&value, ABytes.data(), sizeof value);
    return value;
}

}  // namespace

void TValueTexts::AppendNumber(double AValue, TRecordTexts& ATexts) const
{
    ATexts.AppendLater(*this, NumberLater, BytesOf(AValue));
}

void TValueTexts::AppendInteger(qint64 AValue, TRecordTexts& ATexts) const
{
    // 24 bytes hold any qint64: the longest, -9223372036854775808, is 20 characters; to_chars
    // returns the end, and the difference is the committed length.
    char* const place = ATexts.Reserve(24);
    ATexts.Commit(std::to_chars(place, place + 24, AValue).ptr - place);
}

void TValueTexts::AppendBoolean(bool AValue, TRecordTexts& ATexts) const
{
    ATexts.Append(AValue ? QByteArrayView("True") : QByteArrayView("False"));
}

void TValueTexts::AppendDate(QDate ADate, TRecordTexts& ATexts) const
{
    ATexts.AppendLater(*this, DayLater, BytesOf(ADate.toJulianDay()));
}

void TValueTexts::AppendDateTime(const QDateTime& AValue, TRecordTexts& ATexts) const
{
    ATexts.Append(DateTimeToStr(DateTimeOf(AValue), FFormat));
}

void TValueTexts::AppendTime(QTime AValue, TRecordTexts& ATexts) const
{
    ATexts.Append(TimeToStr(AValue.msecsSinceStartOfDay() / 86400000.0, FFormat));
}

void TValueTexts::AppendSqliteText(QByteArrayView AUtf8, TRecordTexts& ATexts) const
{
    if (LooksLikeIsoDate(AUtf8))
        ATexts.AppendLater(*this, SqliteDateLater, AUtf8);
    else
        ATexts.Append(AUtf8);
}

void TValueTexts::Complete(const TRecordTexts& ALater, TRecordTexts& ATexts) const
{
    // A register's dates repeat: each day's text is made once a batch.
    QHash<qint64, QByteArray> dayTexts;
    // The cache is local, so several threads can run Complete at once without sharing it.
    const auto appendDay = [&](qint64 ADay) {
        auto known = dayTexts.constFind(ADay);
        if (known == dayTexts.cend())
            known = dayTexts.insert(ADay, DateToStr(DateFromQDate(QDate::fromJulianDay(ADay)), FFormat).toUtf8());
        ATexts.Append(*known);
    };
    for (qsizetype i = 0; i < ALater.Count(); ++i) {
        const QByteArrayView text = ALater.Text(i);
        if (!TRecordTexts::IsLater(text)) {
            ATexts.Append(text);
            continue;
        }
        // Byte 0 is the later marker, byte 1 the kind and the rest the value.
        const QByteArrayView value = text.sliced(2);
        switch (text[1]) {
        case NumberLater:
            ATexts.Append(FloatToStr(ValueOf<double>(value), FFormat));
            break;
        case DayLater:
            appendDay(ValueOf<qint64>(value));
            break;
        case SqliteDateLater:
            // A date alone is rebuilt from its digits; an impossible one such as "2024-02-30"
            // gives an invalid QDate and is shown as stored.
            if (value.size() == 10) {
                const QDate date(Number(value.first(4)), Number(value.sliced(5, 2)), Number(value.sliced(8, 2)));
                if (date.isValid())
                    appendDay(date.toJulianDay());
                else
                    ATexts.Append(value);
            } else {
                QString iso = QString::fromUtf8(value);
                // LooksLikeIsoDate also allows a blank here, but ISODateWithMs needs the 'T':
                // "2024-03-31 14:05:00" becomes "2024-03-31T14:05:00".
                iso[10] = u'T';
                const QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
                if (dateTime.isValid())
                    AppendDateTime(dateTime, ATexts);
                else
                    ATexts.Append(value);
            }
            break;
        }
    }
}
