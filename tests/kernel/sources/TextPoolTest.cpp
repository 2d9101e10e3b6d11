#include "TextPool.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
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
    TBufferVector<TTextPool::TTextId> ids;
    TTextPool joined = TTextPool::Join(parts, ids);

    EXPECT_EQ(std::vector<TTextPool::TTextId>(ids.begin(), ids.end()),
              (std::vector<TTextPool::TTextId>{0, 1, 2, /* part 1 */ 0, 3, 2, 4, /* part 2 */ 0, 1}));
    EXPECT_EQ(joined.Size(), 5);
    EXPECT_EQ(joined.Text(3), QStringLiteral("c"));
    EXPECT_EQ(joined.Text(4), QStringLiteral("A"));
    EXPECT_EQ(parts[1].Size(), 1) << "the parts are left empty";
    EXPECT_EQ(joined.Intern(u"b"), 2u);
    EXPECT_EQ(joined.Intern(u"d"), 5u);
    EXPECT_EQ(joined.Text(5), QStringLiteral("d"));
    EXPECT_EQ(joined.Text(1), QStringLiteral("a"));
}

// Many parts sharing many texts: the joined ids are those of one pool interning every part's
// texts in order, whatever shard each text's lookup fell to.
TEST(TextPool, JoinOfManyPartsEqualsInterningInOrder)
{
    std::mt19937 random(7);
    std::vector<TTextPool> parts(9);
    std::vector<std::vector<QString>> texts(parts.size());
    TTextPool whole;
    std::vector<TTextPool::TTextId> expected;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        expected.push_back(0);
        for (int k = 0; k < 20000; ++k) {
            const QString text = QStringLiteral("t%1").arg(random() % 60000);
            const TTextPool::TTextId partId = parts[i].Intern(text);
            if (partId == TTextPool::TTextId(parts[i].Size() - 1) && int(texts[i].size()) < parts[i].Size() - 1) {
                texts[i].push_back(text);
                expected.push_back(whole.Intern(text));
            }
        }
    }
    TBufferVector<TTextPool::TTextId> ids;
    const TTextPool joined = TTextPool::Join(parts, ids);
    EXPECT_EQ(std::vector<TTextPool::TTextId>(ids.begin(), ids.end()), expected);
    ASSERT_EQ(joined.Size(), whole.Size());
    for (int id = 0; id < whole.Size(); ++id)
        ASSERT_EQ(joined.Text(TTextPool::TTextId(id)), whole.Text(TTextPool::TTextId(id))) << id;
}

// A text handed out as a QString shares the pool's characters: it must read right after the
// pool has gone, end with a zero as Qt's strings do, and change alone when it is changed.
TEST(TextPool, SharedTextsOutliveThePoolAndChangeAlone)
{
    QString north;
    QString south;
    QString longText;
    {
        TTextPool pool;
        const TTextPool::TTextId northId = pool.Intern(u"North");
        const TTextPool::TTextId southId = pool.Intern(u"South");
        const TTextPool::TTextId longId = pool.Intern(QString(2 << 20, QChar(u'ж')));
        EXPECT_TRUE(pool.SharedText(0).isNull());
        north = pool.SharedText(northId);
        south = pool.SharedText(southId);
        longText = pool.SharedText(longId);
        QString changed = pool.SharedText(northId);
        changed += u"-East";
        EXPECT_EQ(changed, u"North-East");
        EXPECT_EQ(pool.Text(southId), u"South") << "changing a shared text changes no other";
        EXPECT_EQ(pool.Text(northId), u"North");
    }
    EXPECT_EQ(north, u"North");
    EXPECT_EQ(south, u"South");
    EXPECT_EQ(longText.size(), 2 << 20);
    EXPECT_EQ(north.utf16()[north.size()], 0);
    // A text changed after the pool has gone is copied first: its neighbours keep their texts.
    north += u"ern";
    EXPECT_EQ(north, u"Northern");
    EXPECT_EQ(south, u"South");
}
