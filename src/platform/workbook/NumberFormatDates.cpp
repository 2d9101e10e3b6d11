#include "NumberFormatRender.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Spreadsheets show month and day names in the workbook's language; ours are English.
constexpr std::array<QStringView, 12> MonthNames = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr std::array<QStringView, 7> DayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                 u"Thursday", u"Friday", u"Saturday"};

// The first serial past 31 December 9999.
constexpr double SerialLimit = 2958466.0;
constexpr std::int64_t Date1904Offset = 1462;

struct TDateParts {
    int Year = 1900, Month = 1, Day = 0, Weekday = 0;  // Weekday 0 is Sunday
    int Hour = 0, Minute = 0, Second = 0;
    std::int64_t SubSecond = 0;  // in units of the section's finest fraction
    std::int64_t TotalSeconds = 0;
};

// Day numbers of the 1900 system, which counts 29 February 1900 (serial 60) as spreadsheets
// do; serial 0 is shown as 0 January 1900.
void DecodeSerialDay(std::int64_t ADay, TDateParts& AParts)
{
    AParts.Weekday = int((ADay + 6) % 7);
    if (ADay == 0) {
        AParts.Year = 1900, AParts.Month = 1, AParts.Day = 0;
        return;
    }
    if (ADay == 60) {
        AParts.Year = 1900, AParts.Month = 2, AParts.Day = 29;
        return;
    }
    // Days from 1 March of year 0 of the proleptic Gregorian calendar.
    const std::int64_t days = (ADay < 60 ? ADay : ADay - 1) + 693900;
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    AParts.Day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    AParts.Month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    AParts.Year = int(yearOfEra + era * 400 + (AParts.Month <= 2 ? 1 : 0));
}

QString Padded(std::int64_t AValue, int AWidth)
{
    return QStringLiteral("%1").arg(AValue, AWidth, 10, QChar(u'0'));
}

QString YearText(int AYear, int ACount)
{
    return ACount <= 2 ? Padded(AYear % 100, 2) : Padded(AYear, 4);
}

QString TokenText(const TFormatToken& AToken, const TDateParts& AParts, const TFormatSection& ASection,
                  const FormatSettings& AFormat)
{
    const int count = AToken.Count;
    const int width = count >= 2 ? 2 : 1;
    switch (AToken.Kind) {
    case TFormatTokenKind::Year:
        return YearText(AParts.Year, count);
    case TFormatTokenKind::BuddhistYear:
        return YearText(AParts.Year + 543, count);
    case TFormatTokenKind::Era:
        return QString();
    case TFormatTokenKind::Month:
        return Padded(AParts.Month, width);
    case TFormatTokenKind::MonthName: {
        const QStringView name = MonthNames[AParts.Month - 1];
        return (count == 3 ? name.left(3) : count == 5 ? name.left(1) : name).toString();
    }
    case TFormatTokenKind::Day:
        if (count >= 3) {
            const QStringView name = DayNames[AParts.Weekday];
            return (count == 3 ? name.left(3) : name).toString();
        }
        return Padded(AParts.Day, width);
    case TFormatTokenKind::Hour: {
        int hour = AParts.Hour;
        if (ASection.HasAmPm)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return Padded(hour, width);
    }
    case TFormatTokenKind::Minute:
        return Padded(AParts.Minute, width);
    case TFormatTokenKind::Second:
        return Padded(AParts.Second, width);
    case TFormatTokenKind::SubSecond: {
        std::int64_t value = AParts.SubSecond;
        for (int k = count; k < ASection.SubSecondDigits; ++k)
            value /= 10;
        return AFormat.DecimalSeparator + Padded(value, count);
    }
    case TFormatTokenKind::ElapsedHour:
        return Padded(AParts.TotalSeconds / 3600, count);
    case TFormatTokenKind::ElapsedMinute:
        return Padded(AParts.TotalSeconds / 60, count);
    case TFormatTokenKind::ElapsedSecond:
        return Padded(AParts.TotalSeconds, count);
    case TFormatTokenKind::AmPm: {
        const bool pm = AParts.Hour >= 12;
        QString text = count == 2 ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                  : (pm ? QStringLiteral("P") : QStringLiteral("A"));
        return AToken.Char.isLower() ? text.toLower() : text;
    }
    default:
        return AToken.Text;
    }
}

}  // namespace

std::optional<QString> RenderDateSection(const TFormatSection& ASection, double ASerial,
                                         bool ADate1904, const FormatSettings& AFormat)
{
    // The 1904 system moves the calendar only; elapsed times stay as the serial counts them.
    const std::int64_t calendarOffset = ADate1904 ? Date1904Offset : 0;
    if (!std::isfinite(ASerial) || ASerial < 0 || ASerial + double(calendarOffset) >= SerialLimit)
        return std::nullopt;
    // Round once to the finest unit shown, so 23:59:59.7 shown without fractions becomes
    // the next day's midnight everywhere in the text.
    std::int64_t unitsPerSecond = 1;
    for (int k = 0; k < ASection.SubSecondDigits; ++k)
        unitsPerSecond *= 10;
    const std::int64_t unitsPerDay = 86400 * unitsPerSecond;
    const std::int64_t total = std::llround(ASerial * double(unitsPerDay));
    const std::int64_t timeOfDay = total % unitsPerDay;
    TDateParts parts;
    DecodeSerialDay(calendarOffset + total / unitsPerDay, parts);
    const std::int64_t seconds = timeOfDay / unitsPerSecond;
    parts.Hour = int(seconds / 3600);
    parts.Minute = int(seconds / 60 % 60);
    parts.Second = int(seconds % 60);
    parts.SubSecond = timeOfDay % unitsPerSecond;
    parts.TotalSeconds = total / unitsPerSecond;

    QString out;
    for (const auto& token : ASection.Tokens)
        out += token.Kind == TFormatTokenKind::General ? GeneralNumberText(ASerial, AFormat)
                                                       : TokenText(token, parts, ASection, AFormat);
    return out;
}
