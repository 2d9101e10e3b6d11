/*
 * Checks an index that files clusters under their Name without regard to letter case. Each test
 * makes clusters through the fixture, adds them to the fixture's index, and then checks Find,
 * Count, Clusters and SortedClusters against expected values. A later cluster whose name equals an
 * earlier one ignoring case is not added, so the first cluster stays the match. The large test
 * checks the index's own Compare against Qt's case-insensitive comparison for every pair of sample
 * words, and then checks a sort of 150000 texts the same way.
 */
#include "ClusterIndex.h"
#include "Cluster.h"
#include "Finance.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>

namespace {

class ClusterIndexTest : public testing::Test {
protected:
    // The fixture's Owned vector keeps each cluster alive for the whole test, so the raw pointers
    // handed to Index and returned by Find stay valid.
    TCluster* NewCluster(const QString& AName)
    {
        Owned.push_back(std::make_unique<TCluster>(&Fin));
        Owned.back()->Name = AName;
        return Owned.back().get();
    }

    // Members are destroyed in reverse order: Index first, then the clusters in Owned, and Fin
    // last, so Fin outlives every cluster made with it.
    TFinance Fin;
    std::vector<std::unique_ptr<TCluster>> Owned;
    TClusterIndex Index;
};

}  // namespace

TEST_F(ClusterIndexTest, FindsTextsWithoutRegardToCaseAndKeepsTheFirst)
{
    TCluster* north = NewCluster("North");
    TCluster* empty = NewCluster("");
    TCluster* street = NewCluster("Straße");
    Index.Add(north);
    Index.Add(NewCluster("NORTH"));
    Index.Add(empty);
    Index.Add(street);
    // Four adds but three entries, because "NORTH" equals "North" ignoring case and is dropped.
    EXPECT_EQ(Index.Count(), 3);
    EXPECT_EQ(Index.Find(u"north"), north);
    EXPECT_EQ(Index.Find(u"nOrTh"), north);
    EXPECT_EQ(Index.Find(u""), empty);
    EXPECT_EQ(Index.Find(u"STRASSE"), nullptr);  // one character to one, as the sort compares
    EXPECT_EQ(Index.Find(u"STRAßE"), street);
    // Only the whole text matches: a prefix or a trailing space finds nothing.
    EXPECT_EQ(Index.Find(u"Nort"), nullptr);
    EXPECT_EQ(Index.Find(u"North "), nullptr);
}

TEST_F(ClusterIndexTest, ListsItsClustersInSortedCaseInsensitiveOrder)
{
    // Nine texts but eight entries, since "ALPHA" repeats "Alpha". Characters compare one by one,
    // so "" comes first, "10" sorts before "9", "beta" sorts before its extension "Beta2", and
    // "ärger" sorts after all the ASCII letters.
    const QStringList texts = {"beta", "Alpha", "", "gamma", "ALPHA", "Beta2", "ärger", "10", "9"};
    std::map<QString, TCluster*> byText;
    for (const QString& text : texts)
        Index.Add(NewCluster(text));
    QStringList sorted;
    for (const TCluster* cluster : Index.SortedClusters())
        sorted << cluster->Name;
    EXPECT_EQ(sorted, (QStringList{"", "10", "9", "Alpha", "beta", "Beta2", "gamma", "ärger"}));
    EXPECT_EQ(Index.Clusters().size(), 8u);
}

// The index's own comparison and its sort on several threads agree with Qt's
// case-insensitive comparison, beyond ASCII too: accents, Cyrillic, Greek sigmas, a German
// sharp s, and letters outside the basic plane written as surrogate pairs.
TEST_F(ClusterIndexTest, OrdersAndMatchesAsQtComparesWithoutCase)
{
    const QStringList words = {u"Zürich"_qs, u"zurich"_qs, u"ZÜRICH"_qs, u"Москва"_qs, u"МОСКВА"_qs, u"москвА "_qs,
                               u"ΣΟΦΙΑ"_qs, u"σοφια"_qs, u"σοφιας"_qs, u"ΣΟΦΙΑΣ"_qs, u"Straße"_qs, u"STRASSE"_qs,
                               QString::fromUcs4(U"\U00010400abc"), QString::fromUcs4(U"\U00010428ABC"),
                               QString::fromUcs4(U"\U0001D400x"), u"\uFB00"_qs, u"ff"_qs, u"ǅ"_qs, u"ǆ"_qs, u"Ǆ"_qs,
                               u"İstanbul"_qs, u"istanbul"_qs, u"a"_qs, u"A"_qs, u"ab"_qs, u""_qs, u"~"_qs, u"_"_qs,
                               u"é"_qs, u"É"_qs, u"e\u0301"_qs};
    for (const QString& left : words) {
        for (const QString& right : words) {
            // Only the sign of each result is compared, because the two comparisons need not
            // return the same magnitudes.
            const int qt = QStringView(left).compare(right, Qt::CaseInsensitive);
            const int ours = TClusterIndex::Compare(left, right);
            ASSERT_EQ(qt < 0, ours < 0) << qPrintable(left) << " / " << qPrintable(right);
            ASSERT_EQ(qt == 0, ours == 0) << qPrintable(left) << " / " << qPrintable(right);
        }
    }

    // Enough distinct texts to be sorted on several threads.
    QStringList texts;
    // 7919 shares no factor with 150000, so i*7919 % 150000 gives each suffix from 0 to 149999
    // exactly once, and the largest product, about 1.19e9, still fits in an int.
    for (int i = 0; i < 150000; ++i)
        texts << words[i % words.size()] + QString::number((i * 7919) % 150000);
    for (const QString& text : texts)
        Index.Add(NewCluster(text));
    std::vector<QString> expected;
    for (const TCluster* cluster : Index.Clusters())
        expected.push_back(cluster->Name);
    // The expected order is a plain std::sort with Qt's comparison, so SortedClusters must
    // reproduce it element for element.
    std::sort(expected.begin(), expected.end(), [](const QString& ALeft, const QString& ARight) {
        return ALeft.compare(ARight, Qt::CaseInsensitive) < 0;
    });
    std::vector<QString> sorted;
    for (const TCluster* cluster : Index.SortedClusters())
        sorted.push_back(cluster->Name);
    EXPECT_EQ(sorted, expected);
}

TEST_F(ClusterIndexTest, StaysRightAsItGrowsAndAfterClear)
{
    std::vector<TCluster*> clusters;
    for (int i = 0; i < 5000; ++i) {
        clusters.push_back(NewCluster(QStringLiteral("Value %1").arg(i)));
        Index.Add(clusters.back());
    }
    EXPECT_EQ(Index.Count(), 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(Index.Find(QStringLiteral("VALUE %1").arg(i)), clusters[i]);
    EXPECT_EQ(Index.Find(u"Value 5000"), nullptr);
    // After Clear the count is zero and old names are gone, and a cluster added again is found as
    // before.
    Index.Clear();
    EXPECT_EQ(Index.Count(), 0);
    EXPECT_EQ(Index.Find(u"Value 1"), nullptr);
    Index.Add(clusters[1]);
    EXPECT_EQ(Index.Find(u"value 1"), clusters[1]);
}
