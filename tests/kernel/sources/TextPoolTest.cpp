#include "TextPool.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

// Texts are copied into blocks that never move: every view handed out must still read right
// after the pool has grown by many blocks, including a text longer than a block.
TEST(TextPool, ViewsStayValidAsThePoolGrows)
{
    TTextPool pool;
    EXPECT_EQ(pool.Intern(QString()), 0u);
    const QString longText(3 << 20, QChar(u'ж'));
    std::vector<QStringView> views;
    std::vector<TTextPool::TTextId> ids;
    for (int i = 0; i < 300000; ++i) {
        const QString text = i == 1000 ? longText : QStringLiteral("text %1").arg(i);
        ids.push_back(pool.Intern(text));
        views.push_back(pool.Text(ids.back()));
    }
    EXPECT_EQ(pool.Size(), 1 + 300000);
    for (int i : {0, 999, 1000, 1001, 299999}) {
        const QString expected = i == 1000 ? longText : QStringLiteral("text %1").arg(i);
        EXPECT_EQ(views[std::size_t(i)], expected) << i;
        EXPECT_EQ(pool.Intern(expected), ids[std::size_t(i)]) << "a text met again keeps its id";
    }
}

// Adopting a part keeps the ids of known texts, numbers new ones in the part's order, and
// leaves texts interned afterwards (and after the index was released) findable.
TEST(TextPool, AdoptKeepsKnownTextsAndAppendsNewOnes)
{
    TTextPool pool;
    const auto a = pool.Intern(u"a");
    const auto b = pool.Intern(u"b");
    TTextPool part;
    const auto partB = part.Intern(u"b");
    const auto partC = part.Intern(u"c");
    const std::vector<TTextPool::TTextId> map = pool.Adopt(std::move(part));
    EXPECT_EQ(part.Size(), 1);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0], 0u);
    EXPECT_EQ(map[partB], b);
    EXPECT_EQ(map[partC], 3u);
    EXPECT_EQ(pool.Text(3), QStringLiteral("c"));

    pool.ReleaseIndex();
    EXPECT_EQ(pool.Intern(u"d"), 4u);
    EXPECT_EQ(pool.Intern(u"c"), 3u);
    EXPECT_EQ(pool.Intern(u"a"), a);
    EXPECT_EQ(pool.Text(4), QStringLiteral("d"));
}
