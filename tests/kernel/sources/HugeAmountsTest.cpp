// Amounts near the largest double load as themselves, and totals that stay within range stay
// finite: a total that became NaN would make every share NaN and fold every value into Others.
#include "Cluster.h"
#include "LoadFixture.h"
#include "ModelText.h"
#include "Parameter.h"
#include "TextFiles.h"
#include "pvConstants.h"

#include <QRegularExpression>

#include <cmath>

namespace {

class HugeAmounts : public LoadFixture {
protected:
    TCluster* Region(const QString& AName) const
    {
        for (TCluster* cluster : Column("Region")->ClustersInitial)
            if (cluster->Name == AName)
                return cluster;
        ADD_FAILURE() << "no region " << AName.toStdString();
        return nullptr;
    }

    TextFiles Files;
};

TEST_F(HugeAmounts, TotalsSharesAndFoldingStayFiniteAndRight)
{
    Choose("Date", "Amount", {"Region"});
    // The two huge amounts come first in time, so that every partial sum is exact.
    const QString path = Files.Write("Huge.csv",
                                     "Date,Amount,Region\r\n"
                                     "1/1/2024,2e306,A\r\n"
                                     "1/2/2024,-2e306,B\r\n"
                                     "1/3/2024,500,C\r\n"
                                     "1/4/2024,300,D\r\n"
                                     "1/5/2024,100,E\r\n"
                                     "1/6/2024,1,F\r\n"
                                     "1/7/2024,1,G\r\n"
                                     "1/8/2024,1,H\r\n"
                                     "1/9/2024,1,I\r\n");
    ASSERT_TRUE(Fin.LoadFromFile(path, nullptr));

    EXPECT_EQ(double(Region("A")->Sum), 2e306);
    EXPECT_EQ(double(Region("B")->Sum), -2e306);
    EXPECT_EQ(Fin.All()->Sum, 904);
    EXPECT_DOUBLE_EQ(Region("A")->Share(), 2e306 / 904);
    EXPECT_DOUBLE_EQ(Region("C")->Share(), 500.0 / 904);
    EXPECT_EQ(Region("D")->strShare().toStdString(), "33.2%");
    for (const TCluster* cluster : Column("Region")->ClustersInitial) {
        SCOPED_TRACE(cluster->Name.toStdString());
        EXPECT_TRUE(std::isfinite(double(cluster->RateValueByRateType(rtShareSum).AsExtended())));
        EXPECT_TRUE(std::isfinite(double(cluster->RateValueByRateType(rtAverage).AsExtended())));
    }
    // Of nine values only those of more than 2.5 % stand alone, in falling sum, as with small
    // amounts.
    QStringList shown;
    for (const TCluster* cluster : Column("Region")->Clusters)
        shown << cluster->Name;
    EXPECT_EQ(shown, (QStringList{"A", "C", "D", "E", SOthers}));
    EXPECT_EQ(Column("Region")->Others()->Count, 5);
    EXPECT_TRUE(std::isfinite(double(Column("Region")->Others()->Sum)));

    const QRegularExpression notANumber(QStringLiteral("\\b-?(inf|nan)\\b"));
    EXPECT_FALSE(ModelText(Fin).contains(notANumber)) << ModelText(Fin).toStdString();
}

}  // namespace
