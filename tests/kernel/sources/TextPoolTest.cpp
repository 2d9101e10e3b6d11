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

// Joined parts number their texts by first appearance through the parts, a text met in
// several parts keeps its first id, and the joined pool still interns (its lookup rebuilt).
TEST(TextPool, JoinNumbersTextsByFirstAppearance)
{
    std::vector<TTextPool> parts(3);
    for (const char16_t* text : {u"a", u"b"})
        parts[0].Intern(text);
    for (const char16_t* text : {u"c", u"b", u"A"})
        parts[1].Intern(text);
    parts[2].Intern(u"a");
    std::vector<TTextPool::TTextId> ids;
    TTextPool joined = TTextPool::Join(parts, ids);

    EXPECT_EQ(ids, (std::vector<TTextPool::TTextId>{0, 1, 2, /* part 1 */ 0, 3, 2, 4, /* part 2 */ 0, 1}));
    EXPECT_EQ(joined.Size(), 5);
    EXPECT_EQ(joined.Text(3), QStringLiteral("c"));
    EXPECT_EQ(joined.Text(4), QStringLiteral("A"));
    EXPECT_EQ(parts[1].Size(), 1) << "the parts are left empty";
    EXPECT_EQ(joined.Intern(u"b"), 2u);
    EXPECT_EQ(joined.Intern(u"d"), 5u);
    EXPECT_EQ(joined.Text(5), QStringLiteral("d"));
    EXPECT_EQ(joined.Text(1), QStringLiteral("a"));
}
