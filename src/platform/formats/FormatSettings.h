#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

// The user's regional settings that every conversion of numbers and dates takes.
// Built once from the system locale; tests build their own.
struct FormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    // Pattern letters in either case: d, dd (day), m, mm (month), yy, yyyy (year);
    // "/" stands for DateSeparator.
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    // Pattern letters in either case: h, hh, n, nn (minutes), s, ss, ampm; ":" stands for
    // TimeSeparator.
    QChar TimeSeparator = u':';
    QString LongTimeFormat = QStringLiteral("h:nn:ss ampm");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString CurrencyString = QStringLiteral("$");
    // Placement of the currency string: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // Negative amounts, the sixteen forms 0 "($1)" .. 15 "(1 $)".
    int NegCurrFormat = 0;
    QStringList ShortMonthNames;  // 12 names, January first

    static FormatSettings FromLocale(const QLocale& ALocale);
    static FormatSettings System();
};
