#pragma once

#include "FormatSettings.h"

// Regional settings pinned for tests, so results do not depend on the machine's locale.
namespace TestFormats {

// "." decimal, "," thousands, month-first dates, the currency string before the amount.
inline FormatSettings UnitedStates()
{
    FormatSettings f;
    f.DecimalSeparator = u'.';
    f.ThousandSeparator = u',';
    f.DateSeparator = u'/';
    f.ShortDateFormat = QStringLiteral("M/d/yyyy");
    f.TimeSeparator = u':';
    f.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    f.CurrencyString = QStringLiteral("$");
    f.CurrencyFormat = 0;
    f.NegCurrFormat = 0;
    f.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return f;
}

// "," decimal, "." thousands, day-first dates, the currency string after the amount.
inline FormatSettings Germany()
{
    FormatSettings f;
    f.DecimalSeparator = u',';
    f.ThousandSeparator = u'.';
    f.DateSeparator = u'.';
    f.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    f.TimeSeparator = u':';
    f.LongTimeFormat = QStringLiteral("hh:nn:ss");
    f.CurrencyString = QStringLiteral("€");
    f.CurrencyFormat = 3;
    f.NegCurrFormat = 8;
    f.ShortMonthNames = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return f;
}

// "," decimal, a no-break space as thousands separator, day-first dates.
inline FormatSettings Russia()
{
    FormatSettings f;
    f.DecimalSeparator = u',';
    f.ThousandSeparator = QChar(0x00A0);
    f.DateSeparator = u'.';
    f.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    f.TimeSeparator = u':';
    f.LongTimeFormat = QStringLiteral("H:nn:ss");
    f.CurrencyString = QStringLiteral("₽");
    f.CurrencyFormat = 3;
    f.NegCurrFormat = 8;
    f.ShortMonthNames = {"янв", "фев", "мар", "апр", "май", "июн",
                         "июл", "авг", "сен", "окт", "ноя", "дек"};
    return f;
}

}  // namespace TestFormats
