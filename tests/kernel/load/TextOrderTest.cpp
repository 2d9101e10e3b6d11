#include "TextOrder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Texts where a comparison without regard to case can go wrong: accents, Cyrillic, Greek
// sigmas, a German sharp s, ligatures, titlecase digraphs, a dotted capital I, letters outside
// the basic plane written as surrogate pairs (with and without case), a text with a zero, and
// texts that share long beginnings or end where others go on.
QStringList TrickyTexts()
{
    return {u"Zürich"_qs, u"zurich"_qs, u"ZÜRICH"_qs, u"Москва"_qs, u"МОСКВА"_qs, u"москвА "_qs, u"ΣΟΦΙΑ"_qs,
            u"σοφια"_qs, u"σοφιας"_qs, u"ΣΟΦΙΑΣ"_qs, u"Straße"_qs, u"STRASSE"_qs,
            QString::fromUcs4(U"\U00010400abc"), QString::fromUcs4(U"\U00010428ABC"), QString::fromUcs4(U"\U0001D400x"),
            QString::fromUcs4(U"\U0001D401a"), QString::fromUcs4(U"ab\U0001D400"), u"\uFB00"_qs, u"ff"_qs, u"ǅ"_qs,
            u"ǆ"_qs, u"Ǆ"_qs, u"İstanbul"_qs, u"istanbul"_qs, u"a"_qs, u"A"_qs, u"ab"_qs, u""_qs, u"~"_qs, u"_"_qs,
            u"é"_qs, u"É"_qs, u"e\u0301"_qs, QString(reinterpret_cast<const QChar*>(u"a\0b"), 3), u"INV-00001234"_qs, u"inv-00001234"_qs,
            u"INV-0000123"_qs, u"Order 0000001, ref. 12345"_qs, u"Order 0000001, ref. 12346"_qs,
            u"ORDER 0000001, REF. 12345"_qs, u"\uFFFF\uFFFE"_qs, u"\uFFFE"_qs};
}

// The order Qt gives: by QString::compare without case, alike texts by their numbers.
std::vector<std::uint32_t> QtOrder(const QStringList& ATexts)
{
    std::vector<std::uint32_t> order(std::size_t(ATexts.size()));
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&ATexts](std::uint32_t ALeft, std::uint32_t ARight) {
        return ATexts[ALeft].compare(ATexts[ARight], Qt::CaseInsensitive) < 0;
    });
    return order;
}

}  // namespace

TEST(TextOrder, ComparesAsQtComparesWithoutCase)
{
    const QStringList texts = TrickyTexts();
    for (const QString& left : texts) {
        for (const QString& right : texts) {
            const int qt = QStringView(left).compare(right, Qt::CaseInsensitive);
            const int ours = CompareCaseInsensitive(left, right);
            ASSERT_EQ(qt < 0, ours < 0) << qPrintable(left) << " / " << qPrintable(right);
            ASSERT_EQ(qt == 0, ours == 0) << qPrintable(left) << " / " << qPrintable(right);
        }
    }
}

// Few texts and many (sorted on several threads, long shared beginnings read piece by piece):
// the order is Qt's, alike texts in the order of their numbers and marked as alike.
TEST(TextOrder, OrdersAsQtAndMarksAlikeTexts)
{
    const QStringList tricky = TrickyTexts();
    for (const int count : {0, 1, int(tricky.size()), 150000}) {
        SCOPED_TRACE(count);
        QStringList texts;
        for (int i = 0; i < count; ++i) {
            texts << (count <= tricky.size() ? tricky[i]
                                             : tricky[i % tricky.size()] + QString::number((i * 7919) % (count / 3)));
        }
        const std::vector<TOrderedText> order =
            OrderCaseInsensitive(std::size_t(count), [&texts](std::uint32_t ANumber) { return QStringView(texts[ANumber]); });
        const std::vector<std::uint32_t> expected = QtOrder(texts);
        ASSERT_EQ(order.size(), expected.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i].Number, expected[i]) << i;
            const bool alike = i > 0 && texts[expected[i]].compare(texts[expected[i - 1]], Qt::CaseInsensitive) == 0;
            ASSERT_EQ(order[i].AlikeToPrevious, alike) << i;
        }
    }
}
