#include "NumberFormat.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace {

const double Values[] = {0,     -0.0,   1,      -1,     0.5,     1e-300, 5e-324, 1e308, -1e308,
                         45366, 60,     2958465.99999, 1e15, -123.456,
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};

// Formats a file could hold: broken, repetitive, or absurdly long.
const QString Hostile[] = {
    QString(10000, u'0'), QString(100000, u'['), QString(5000, u'"'), QString(3000, u'E'),
    QStringLiteral("0") + QString(2000, u',') + QString(50, u'%'), QStringLiteral("%%%%%%%%%%%%0"),
    QStringLiteral("0.") + QString(900, u'0') + QStringLiteral("E+") + QString(90, u'0'),
    QStringLiteral("[h") + QString(900, u'h') + QStringLiteral("]"), QStringLiteral("\\"),
    QStringLiteral("_"), QStringLiteral("*"), QStringLiteral("["), QStringLiteral("[$"),
    QStringLiteral("[>]0"), QStringLiteral("[<=abc]0"), QStringLiteral("E+"), QStringLiteral("/"),
    QStringLiteral("?/"), QStringLiteral("/?"), QStringLiteral("# ?/0000000000000000"),
    QStringLiteral(";;;;;;;;"), QStringLiteral("0;0;0;0;0;0"), QStringLiteral("[>1];[<0]"),
    QStringLiteral("ss.000000000"), QStringLiteral(".0"), QStringLiteral(",,,,"),
    QStringLiteral("0E+0E+0"), QStringLiteral("#,##0.00.00"), QStringLiteral("y") + QString(500, u'm'),
    QStringLiteral("[s].00"), QStringLiteral("d/m/y h:m:s AM/PM A/P am/pm"), QStringLiteral("\xD800")};

void ExpectBounded(const QString& AFormat)
{
    const FormatSettings settings = TestFormats::UnitedStates();
    for (double value : Values) {
        for (bool date1904 : {false, true}) {
            const QString text = FormatCellValue({TCellKind::Number, value, QString()}, AFormat,
                                                 date1904, settings);
            EXPECT_LT(text.size(), 10000) << AFormat.left(40).toStdString();
        }
    }
    FormatCellValue({TCellKind::String, 0, QStringLiteral("x")}, AFormat, false, settings);
    FormatShowsDateOrTime(AFormat);
}

TEST(NumberFormatRobustness, HostileFormatsEndInBoundedText)
{
    for (const QString& format : Hostile)
        ExpectBounded(format);
}

TEST(NumberFormatRobustness, RandomFormatsEndInBoundedText)
{
    static constexpr char16_t Alphabet[] = u"0#?.,%E+-e/\"\\_*[]$@;<>=hmsdyabgAMPG 1-9";
    QRandomGenerator random(20261212);
    for (int round = 0; round < 3000; ++round) {
        QString format;
        const int length = int(random.bounded(60));
        for (int k = 0; k < length; ++k)
            format += QChar(Alphabet[random.bounded(int(std::size(Alphabet) - 1))]);
        ExpectBounded(format);
    }
}

}  // namespace
