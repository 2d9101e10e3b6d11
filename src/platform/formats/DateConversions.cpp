/*
 * Parses and formats dates and times held as TDateTime under the rules of a FormatSettings. A
 * Scanner cursor walks the input, and ScanDate and ScanTime consume from the same Scanner in turn.
 * Date fields are read in the order the short date format gives, and short or missing years are
 * resolved against Today(). Both parsers reject any text left after trailing blanks. Output goes
 * through FormatPattern, which walks a pattern in runs of equal letters; DateToStr, TimeToStr and
 * DateTimeToStr take the pattern from the settings.
 */
#include "Conversions.h"


namespace {

enum class DateOrder { MDY, DMY, YMD };

// The order of day, month and year: the first of the three letters in the short date format decides.
DateOrder GetDateOrder(const QString& AShortDateFormat)
{
    for (const QChar c : AShortDateFormat) {
        switch (c.toLower().unicode()) {
        case u'd':
            return DateOrder::DMY;
        case u'm':
            return DateOrder::MDY;
        case u'y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    // A format with none of d, m or y falls back to month-day-year.
    return DateOrder::MDY;
}

// A cursor over the text. Char and Word move FPos only when they match. Number leaves it after
// whatever digits it read, so a failed Number is not undone and callers give up the whole parse.
class Scanner {
public:
    explicit Scanner(QStringView AText) : FText(AText) {}

    bool AtEnd() const { return FPos >= FText.size(); }

    // Skips blanks; answers whether there were any.
    bool SkipBlanks()
    {
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
        return FPos > start;
    }

    bool Char(QChar AChar)
    {
        if (FPos < FText.size() && FText[FPos] == AChar) {
            ++FPos;
            return true;
        }
        return false;
    }

    // An unsigned number of 1 to AMaxDigits digits.
    bool Number(int AMaxDigits, int& AValue, int& ADigits)
    {
        AValue = 0;
        ADigits = 0;
        // Only ASCII 0-9 count. A run longer than AMaxDigits fails at once: "12345" with a limit
        // of 4 answers false.
        while (FPos < FText.size() && FText[FPos].unicode() >= u'0' && FText[FPos].unicode() <= u'9') {
            if (++ADigits > AMaxDigits)
                return false;
            AValue = AValue * 10 + (FText[FPos].unicode() - u'0');
            ++FPos;
        }
        return ADigits > 0;
    }

    // One of the words, without regard to case; the first that matches counts.
    int Word(std::initializer_list<QStringView> AWords)
    {
        // Answers the 1-based position of the matching word, or 0 for none. Empty words are
        // skipped because an empty prefix would match any text.
        int index = 0;
        for (const QStringView word : AWords) {
            ++index;
            if (!word.isEmpty() && FText.mid(FPos).startsWith(word, Qt::CaseInsensitive)) {
                FPos += word.size();
                return index;
            }
        }
        return 0;
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

// Two-digit years fall into the hundred years that start 50 years before the current one.
int ExpandTwoDigitYear(int AYear)
{
    // With today in 2024, centuryBase is 1974 and the base century is 1900. So 80 becomes 1980,
    // while 30 gives 1930, which is below 1974 and becomes 2030: the window runs from 1974 to
    // 2073.
    const int centuryBase = YearOf(Today()) - 50;
    int year = AYear + centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

// Two or three numbers joined by the date separator, in the short date order; a missing year
// is the current one.
bool ScanDate(Scanner& AScanner, const FormatSettings& AFormat, TDateTime& AValue)
{
    // Each field takes at most four digits; l1..l3 record how many were written, which later
    // decides whether a year was written short.
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!AScanner.Number(4, n1, l1) || !AScanner.Char(AFormat.DateSeparator)
        || !AScanner.Number(4, n2, l2))
        return false;
    const bool hasYear = AScanner.Char(AFormat.DateSeparator);
    if (hasYear && !AScanner.Number(4, n3, l3))
        return false;

    int year = 0, month = 0, day = 0, yearDigits = 0;
    const DateOrder order = GetDateOrder(AFormat.ShortDateFormat);
    // Without a year, only a DMY format reads day first; MDY and YMD formats both read month then
    // day.
    if (!hasYear) {
        year = YearOf(Today());
        yearDigits = 4;
        if (order == DateOrder::DMY) {
            day = n1;
            month = n2;
        } else {
            month = n1;
            day = n2;
        }
    } else if (order == DateOrder::MDY) {
        month = n1, day = n2, year = n3, yearDigits = l3;
    } else if (order == DateOrder::DMY) {
        day = n1, month = n2, year = n3, yearDigits = l3;
    } else {
        // A year-first format takes its year length from the first field.
        year = n1, yearDigits = l1, month = n2, day = n3;
    }
    // A year of one or two digits goes through the window, so "7" and "07" both become 2007 when
    // the window starts at 1974. Three or four digits are taken as written, and TryEncodeDate
    // rejects year 0 or a day such as 31 February.
    if (yearDigits <= 2)
        year = ExpandTwoDigitYear(year);
    return TryEncodeDate(year, month, day, AValue);
}

int ScanAmPm(Scanner& AScanner, const FormatSettings& AFormat)
{
    // Answers 1 or 2 for the settings' AM or PM word and 3 or 4 for the literal AM or PM; the
    // settings' words are tried first.
    return AScanner.Word({AFormat.TimeAMString, AFormat.TimePMString, u"AM", u"PM"});
}

// Hours and minutes, optional seconds, AM/PM optional after the time or, as some languages
// write it, before.
bool ScanTime(Scanner& AScanner, const FormatSettings& AFormat, TDateTime& AValue)
{
    // The marker may stand before the time, with or without blanks after it.
    int ampm = ScanAmPm(AScanner, AFormat);
    if (ampm != 0)
        AScanner.SkipBlanks();
    int hour = 0, minute = 0, second = 0, digits = 0;
    // digits is shared by all three numbers because only success matters here; each part may have
    // one or two digits.
    if (!AScanner.Number(2, hour, digits) || !AScanner.Char(AFormat.TimeSeparator)
        || !AScanner.Number(2, minute, digits))
        return false;
    if (AScanner.Char(AFormat.TimeSeparator) && !AScanner.Number(2, second, digits))
        return false;
    // A marker is looked for after the time only if none came before it, so two markers never
    // combine.
    if (ampm == 0) {
        AScanner.SkipBlanks();
        ampm = ScanAmPm(AScanner, AFormat);
    }
    if (ampm != 0) {
        // With a marker the hour must be 1..12. 12 AM gives 12 % 12 = 0, 12 PM gives 0 + 12 = 12,
        // and 3 PM gives 15.
        if (hour < 1 || hour > 12)
            return false;
        const bool pm = ampm == 2 || ampm == 4;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Milliseconds are never read from text, so a parsed time is always whole seconds.
    return TryEncodeTime(hour, minute, second, 0, AValue);
}

// ALength tells the caller which form matched: 4 for ampm, 5 for am/pm, 3 for a/p.
bool IsAmPmAt(const QString& APattern, qsizetype AIndex, qsizetype& ALength)
{
    const QStringView rest = QStringView(APattern).mid(AIndex);
    for (const QStringView form : {u"ampm", u"am/pm", u"a/p"}) {
        if (rest.startsWith(form, Qt::CaseInsensitive)) {
            ALength = form.size();
            return true;
        }
    }
    return false;
}

void AppendNumber(QString& AText, int AValue, int AMinDigits)
{
    const QString number = QString::number(AValue);
    if (number.size() < AMinDigits)
        AText += QString(AMinDigits - number.size(), u'0');
    AText += number;
}

// Renders a date and time pattern: d dd, m mm mmm (month, or minutes right after an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, ampm am/pm a/p, "/" and ":" for the separators,
// quoted text as it stands. Letters in either case.
QString FormatPattern(const QString& APattern, TDateTime AValue, const FormatSettings& AFormat)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(AValue, year, month, day);
    DecodeTime(AValue, hour, minute, second, msec);
    qsizetype ampmLength = 0;
    bool twelveHours = false;
    // One AM/PM marker anywhere in the pattern switches every h to the 12-hour clock, even an h
    // that comes before the marker.
    for (qsizetype i = 0; i < APattern.size() && !twelveHours; ++i)
        twelveHours = IsAmPmAt(APattern, i, ampmLength);

    QString text;
    bool afterHour = false;
    for (qsizetype i = 0; i < APattern.size();) {
        const QChar c = APattern[i];
        const char16_t letter = c.toLower().unicode();
        qsizetype run = 1;
        // A run groups equal letters regardless of case, so "DD" and "dd" both count as a
        // two-letter day.
        while (i + run < APattern.size() && APattern[i + run].toLower() == c.toLower())
            ++run;
        if (letter == u'a' && IsAmPmAt(APattern, i, ampmLength)) {
            const QStringView form = QStringView(APattern).mid(i, ampmLength);
            const bool pm = hour >= 12;
            // The ampm form prints the settings' words. am/pm and a/p copy letters from the
            // pattern itself, so their case follows the pattern: at 15:00, "A/P" gives "P".
            if (ampmLength == 4)
                text += pm ? AFormat.TimePMString : AFormat.TimeAMString;
            else
                text += ampmLength == 5 ? form.mid(pm ? 3 : 0, 2) : form.mid(pm ? 2 : 0, 1);
            i += ampmLength;
            continue;
        }
        // Quoted text is copied without its quotes. An unclosed quote takes the rest of the
        // pattern.
        if (c == u'\'' || c == u'"') {
            const qsizetype close = APattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? APattern.size() : close;
            text += QStringView(APattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        switch (letter) {
        case u'd':
            AppendNumber(text, day, run >= 2 ? 2 : 1);
            break;
        case u'm':
            // An m right after an hour means minutes. In "hh:mm" the ":" leaves afterHour set,
            // because only field letters reset it.
            if (afterHour) {
                AppendNumber(text, minute, run >= 2 ? 2 : 1);
            } else if (run >= 3 && AFormat.ShortMonthNames.size() == 12) {
                text += AFormat.ShortMonthNames[month - 1];
            } else {
                AppendNumber(text, month, run >= 2 ? 2 : 1);
            }
            break;
        case u'y':
            // yy keeps the last two digits (2007 gives "07"); three or more y's give at least four
            // digits.
            if (run <= 2)
                AppendNumber(text, year % 100, 2);
            else
                AppendNumber(text, year, 4);
            break;
        case u'h':
            // The 12-hour clock shows hours 0 and 12 as 12, and 13 as 1.
            AppendNumber(text, twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour, run >= 2 ? 2 : 1);
            break;
        case u'n':
            AppendNumber(text, minute, run >= 2 ? 2 : 1);
            break;
        case u's':
            AppendNumber(text, second, run >= 2 ? 2 : 1);
            break;
        case u'z':
            AppendNumber(text, msec, run >= 3 ? 3 : 1);
            break;
        default:
            // Any other character, including a letter that is not a field, is copied once per
            // character of its run; "/" and ":" become the settings' separators.
            for (qsizetype k = 0; k < run; ++k) {
                if (c == u'/')
                    text += AFormat.DateSeparator;
                else if (c == u':')
                    text += AFormat.TimeSeparator;
                else
                    text += c;
            }
            break;
        }
        // Separators and other text between fields leave afterHour as it was, so a minute m is
        // recognised across them.
        if (letter == u'h')
            afterHour = true;
        else if (letter == u'm' || letter == u'd' || letter == u'y' || letter == u'n'
                 || letter == u's')
            afterHour = false;
        i += run;
    }
    return text;
}

}  // namespace

bool TryStrToDate(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue)
{
    Scanner scanner(AText);
    scanner.SkipBlanks();
    TDateTime date = 0;
    if (!ScanDate(scanner, AFormat, date))
        return false;
    scanner.SkipBlanks();
    if (!scanner.AtEnd())
        return false;
    // AValue is written only when the whole text was a date.
    AValue = date;
    return true;
}

bool TryStrToDateTime(QStringView AText, const FormatSettings& AFormat, TDateTime& AValue)
{
    Scanner scanner(AText);
    scanner.SkipBlanks();
    TDateTime date = 0;
    if (!ScanDate(scanner, AFormat, date))
        return false;
    TDateTime time = 0;
    // A time needs at least one blank before it, so a time glued to the date fails the final AtEnd
    // check. Trailing blanks alone leave the time at 0.
    if (scanner.SkipBlanks() && !scanner.AtEnd()) {
        if (!ScanTime(scanner, AFormat, time))
            return false;
        scanner.SkipBlanks();
    }
    if (!scanner.AtEnd())
        return false;
    // The time fraction is added to a whole day count. A date before day 0 is negative, so its
    // time moves it towards the past instead.
    AValue = date + time;
    return true;
}

QString FormatDateTime(const QString& APattern, TDateTime ADateTime, const FormatSettings& AFormat)
{
    return FormatPattern(APattern, ADateTime, AFormat);
}

QString DateToStr(TDateTime ADate, const FormatSettings& AFormat)
{
    return FormatPattern(AFormat.ShortDateFormat, ADate, AFormat);
}

QString TimeToStr(TDateTime ATime, const FormatSettings& AFormat)
{
    return FormatPattern(AFormat.LongTimeFormat, ATime, AFormat);
}

QString DateTimeToStr(TDateTime ADateTime, const FormatSettings& AFormat)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(ADateTime, hour, minute, second, msec);
    // A value at exact midnight prints as the date alone.
    if (hour == 0 && minute == 0 && second == 0 && msec == 0)
        return DateToStr(ADateTime, AFormat);
    return DateToStr(ADateTime, AFormat) + u' ' + TimeToStr(ADateTime, AFormat);
}
