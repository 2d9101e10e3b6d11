#include "FormatSettings.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace {

QChar FirstChar(const QString& AText, QChar ADefault)
{
    return AText.isEmpty() ? ADefault : AText.front();
}

bool IsPatternLetter(QChar AChar)
{
    return AChar.isLetter() && AChar.unicode() < 128;
}

// Calls AOnRun(letter, length) for each run of one character in a Qt date or time pattern,
// leaving out the literal texts quoted in it.
template <typename TOnRun>
void ForEachPatternRun(const QString& APattern, TOnRun AOnRun)
{
    for (qsizetype i = 0; i < APattern.size();) {
        const QChar c = APattern[i];
        if (c == u'\'') {
            const qsizetype close = APattern.indexOf(u'\'', i + 1);
            i = close < 0 ? APattern.size() : close + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < APattern.size() && APattern[i + run] == c)
            ++run;
        AOnRun(c, run);
        i += run;
    }
}

// Qt's short date pattern as day, month and year fields joined by "/" (the date separator),
// which is the first mark between two fields. Years are always shown with four digits, so that
// dates written by the program read back without a century guess.
void SetShortDate(const QString& AQtPattern, FormatSettings& AFormat)
{
    QString pattern;
    QChar separator;
    bool pendingSeparator = false;
    ForEachPatternRun(AQtPattern, [&](QChar c, qsizetype run) {
        QString field;
        if (c == u'd' && run <= 2)
            field = QString(run, u'd');
        else if (c == u'M')
            field = run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
        else if (c == u'y')
            field = QStringLiteral("yyyy");
        if (!field.isEmpty()) {
            if (pendingSeparator)
                pattern += u'/';
            pattern += field;
            pendingSeparator = true;
        } else if (!IsPatternLetter(c) && pendingSeparator && separator.isNull() && !c.isSpace()
                   && c.category() != QChar::Other_Format) {
            separator = c;
        }
    });
    // Without a mark between the fields (a month name between blanks) the defaults stay.
    if (pattern.count(u'/') == 2 && !separator.isNull()) {
        AFormat.ShortDateFormat = pattern;
        AFormat.DateSeparator = separator;
    }
}

// The long time pattern built from Qt's short time pattern with seconds after the minutes:
// Qt's long patterns carry the time zone and, in some languages, words between the fields.
void SetLongTime(const QString& AQtShortPattern, FormatSettings& AFormat)
{
    QString pattern;
    const bool hasSeconds = AQtShortPattern.contains(u's');
    bool separatorFound = false;
    ForEachPatternRun(AQtShortPattern, [&](QChar c, qsizetype run) {
        const qsizetype width = std::min<qsizetype>(run, 2);
        if (c == u'h' || c == u'H') {
            pattern += QString(width, u'h');
        } else if (c == u'm') {
            pattern += QString(width, u'n');
            if (!hasSeconds)
                pattern += QStringLiteral(":ss");
        } else if (c == u's') {
            pattern += QString(width, u's');
        } else if (c == u'a' || c == u'A') {
            pattern += QStringLiteral("ampm");
        } else if (c.isSpace()) {
            pattern += u' ';
        } else if (!IsPatternLetter(c) && c.category() != QChar::Other_Format) {
            if (!separatorFound) {
                AFormat.TimeSeparator = c;
                separatorFound = true;
            }
            if (c == AFormat.TimeSeparator)
                pattern += u':';
        }
    });
    AFormat.LongTimeFormat = pattern.simplified();
}

// The placement of the currency string and of the minus sign, read from Qt's own currency text.
QString CurrencyShape(const QString& AText, const QLocale& ALocale)
{
    const QString symbol = ALocale.currencySymbol(QLocale::CurrencySymbol);
    const QString minus = ALocale.negativeSign();
    QString shape;
    for (qsizetype i = 0; i < AText.size();) {
        QChar token;
        qsizetype length = 1;
        const QChar c = AText[i];
        if (!symbol.isEmpty() && QStringView(AText).mid(i).startsWith(symbol)) {
            token = u'$';
            length = symbol.size();
        } else if (c.isDigit()) {
            token = u'N';
        } else if (c == u'-' || c == QChar(0x2212) || (!minus.isEmpty() && c == minus.front())) {
            token = u'-';
        } else if (c == u'(' || c == u')') {
            token = c;
        } else if (c.isSpace()) {
            token = u' ';
        } else if (c == ALocale.decimalPoint().front() || c == ALocale.groupSeparator().front()) {
            token = u'N';
        }
        if (!token.isNull() && (shape.isEmpty() || shape.back() != token || token == u'(' || token == u')'))
            shape += token;
        i += length;
    }
    return shape;
}

void SetCurrencyFormats(const QLocale& ALocale, FormatSettings& AFormat)
{
    static constexpr std::array<const char16_t*, 4> positive = {u"$N", u"N$", u"$ N", u"N $"};
    static constexpr std::array<const char16_t*, 16> negative = {
        u"($N)", u"-$N", u"$-N", u"$N-", u"(N$)", u"-N$", u"N-$", u"N$-",
        u"-N $", u"-$ N", u"N $-", u"$ N-", u"$ -N", u"N- $", u"($ N)", u"(N $)",
    };
    const QString positiveShape = CurrencyShape(ALocale.toCurrencyString(123.0), ALocale);
    const QString negativeShape = CurrencyShape(ALocale.toCurrencyString(-123.0), ALocale);
    for (int i = 0; i < 4; ++i)
        if (positiveShape == QStringView(positive[i]))
            AFormat.CurrencyFormat = i;
    // A negative form Delphi does not know: the minus sign in front of the positive form.
    static constexpr std::array<int, 4> minusInFront = {1, 5, 9, 8};
    AFormat.NegCurrFormat = minusInFront[AFormat.CurrencyFormat];
    for (int i = 0; i < 16; ++i)
        if (negativeShape == QStringView(negative[i]))
            AFormat.NegCurrFormat = i;
}

}  // namespace

FormatSettings FormatSettings::FromLocale(const QLocale& ALocale)
{
    FormatSettings format;
    format.DecimalSeparator = FirstChar(ALocale.decimalPoint(), u'.');
    format.ThousandSeparator = FirstChar(ALocale.groupSeparator(), u',');
    SetShortDate(ALocale.dateFormat(QLocale::ShortFormat), format);
    SetLongTime(ALocale.timeFormat(QLocale::ShortFormat), format);
    if (!ALocale.amText().isEmpty())
        format.TimeAMString = ALocale.amText();
    if (!ALocale.pmText().isEmpty())
        format.TimePMString = ALocale.pmText();
    format.CurrencyString = ALocale.currencySymbol(QLocale::CurrencySymbol);
    SetCurrencyFormats(ALocale, format);
    format.ShortMonthNames.clear();
    for (int month = 1; month <= 12; ++month)
        format.ShortMonthNames << ALocale.standaloneMonthName(month, QLocale::ShortFormat);
    return format;
}

FormatSettings FormatSettings::System()
{
    return FromLocale(QLocale::system());
}
