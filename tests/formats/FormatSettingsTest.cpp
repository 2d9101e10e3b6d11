#include "Conversions.h"
#include "FormatSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
    const char* name;
    QChar decimal;
    QChar thousands;
    QChar dateSeparator;
    const char* shortDate;
    const char* longTime;
    const char16_t* currencyString;
    int currencyFormat;
    int negCurrFormat;
    const char16_t* firstMonth;
};

}  // namespace

TEST(FormatSettings, FromLocaleMapsQtLocaleData)
{
    const LocaleCase cases[] = {
        {"en_US", u'.', u',', u'/', "m/d/yyyy", "h:nn:ss ampm", u"$", 0, 0, u"Jan"},
        {"de_DE", u',', u'.', u'.', "dd/mm/yyyy", "hh:nn:ss", u"€", 3, 8, u"Jan"},
        {"ru_RU", u',', QChar(0x00A0), u'.', "dd/mm/yyyy", "hh:nn:ss", u"₽", 3, 8, u"янв."},
        {"nl_NL", u',', u'.', u'-', "dd/mm/yyyy", "hh:nn:ss", u"€", 2, 14, u"jan."},
        {"fr_FR", u',', QChar(0x202F), u'/', "dd/mm/yyyy", "hh:nn:ss", u"€", 3, 15, u"janv."},
        {"ja_JP", u'.', u',', u'/', "yyyy/mm/dd", "h:nn:ss", u"￥", 0, 0, u"1月"},
        {"ko_KR", u'.', u',', u'.', "yyyy/m/d", "ampm h:nn:ss", u"₩", 0, 0, u"1월"},
        {"C", u'.', u',', u'/', "m/d/yyyy", "hh:nn:ss", u"", 0, 1, u"Jan"},
        {"sv_SE", u',', QChar(0x00A0), u'-', "yyyy/mm/dd", "hh:nn:ss", u"kr", 3, 8, u"jan."},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FormatSettings f = FormatSettings::FromLocale(QLocale(QString::fromLatin1(c.name)));
        EXPECT_EQ(f.DecimalSeparator, c.decimal);
        EXPECT_EQ(f.ThousandSeparator, c.thousands);
        EXPECT_EQ(f.DateSeparator, c.dateSeparator);
        EXPECT_EQ(f.ShortDateFormat, QString::fromLatin1(c.shortDate));
        EXPECT_EQ(f.LongTimeFormat, QString::fromLatin1(c.longTime));
        EXPECT_EQ(f.CurrencyString, QString::fromUtf16(c.currencyString));
        EXPECT_EQ(f.CurrencyFormat, c.currencyFormat);
        EXPECT_EQ(f.NegCurrFormat, c.negCurrFormat);
        ASSERT_EQ(f.ShortMonthNames.size(), 12);
        EXPECT_EQ(f.ShortMonthNames.front(), QString::fromUtf16(c.firstMonth));
        // Whatever the locale, what the formats write reads back.
        TDateTime date = 0;
        EXPECT_TRUE(TryStrToDate(DateToStr(EncodeDate(2024, 11, 28), f), f, date));
        EXPECT_EQ(date, EncodeDate(2024, 11, 28));
        TDateTime dateTime = 0;
        const TDateTime written = EncodeDate(2024, 11, 28) + EncodeTime(15, 4, 5);
        EXPECT_TRUE(TryStrToDateTime(DateTimeToStr(written, f), f, dateTime));
        EXPECT_NEAR(dateTime, written, 1e-9);
        double amount = 0;
        EXPECT_TRUE(TryStrToFloat(FloatToStr(-1234.5, f), f, amount));
        EXPECT_EQ(amount, -1234.5);
    }
}
