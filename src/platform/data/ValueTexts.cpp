#include "ValueTexts.h"

#include "Conversions.h"
#include "RecordTexts.h"

#include <charconv>

namespace {

// Days whose texts are kept: years of daily dates; a table of dates beyond that makes the
// rest as they come.
constexpr qsizetype MaxDayTexts = 1 << 16;

TDateTime DateTimeOf(const QDateTime& AValue)
{
    return DateFromQDate(AValue.date()) + AValue.time().msecsSinceStartOfDay() / 86400000.0;
}

bool IsDigit(char AChar)
{
    return AChar >= '0' && AChar <= '9';
}

bool LooksLikeIsoDate(QByteArrayView AText)
{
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
    int value = 0;
    for (const char digit : ADigits)
        value = value * 10 + (digit - '0');
    return value;
}

}  // namespace

void TValueTexts::AppendNumber(double AValue, TRecordTexts& ATexts) const
{
    ATexts.Append(FloatToStr(AValue, FFormat));
}

void TValueTexts::AppendInteger(qint64 AValue, TRecordTexts& ATexts) const
{
    char* const place = ATexts.Reserve(24);
    ATexts.Commit(std::to_chars(place, place + 24, AValue).ptr - place);
}

void TValueTexts::AppendBoolean(bool AValue, TRecordTexts& ATexts) const
{
    ATexts.Append(AValue ? QByteArrayView("True") : QByteArrayView("False"));
}

void TValueTexts::AppendDate(QDate ADate, TRecordTexts& ATexts) const
{
    const qint64 day = ADate.toJulianDay();
    const auto known = FDayTexts.constFind(day);
    if (known != FDayTexts.cend()) {
        ATexts.Append(*known);
        return;
    }
    const QString text = DateToStr(DateFromQDate(ADate), FFormat);
    if (FDayTexts.size() < MaxDayTexts)
        FDayTexts.insert(day, text.toUtf8());
    ATexts.Append(text);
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
    if (!LooksLikeIsoDate(AUtf8)) {
        ATexts.Append(AUtf8);
        return;
    }
    if (AUtf8.size() == 10) {
        const QDate date(Number(AUtf8.first(4)), Number(AUtf8.sliced(5, 2)), Number(AUtf8.sliced(8, 2)));
        if (date.isValid())
            AppendDate(date, ATexts);
        else
            ATexts.Append(AUtf8);
        return;
    }
    QString iso = QString::fromUtf8(AUtf8);
    iso[10] = u'T';
    const QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (value.isValid())
        AppendDateTime(value, ATexts);
    else
        ATexts.Append(AUtf8);
}
