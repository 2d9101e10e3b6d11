#include "Cluster.h"
#include "TestFormats.h"

#include <gtest/gtest.h>

namespace {

struct KMBCase {
    double Value;
    const char* Expected;
};

class FloatToKMBTest : public testing::TestWithParam<KMBCase> {};

TEST_P(FloatToKMBTest, ShortensWithHalvesToEven)
{
    EXPECT_EQ(FloatToKMB(GetParam().Value, TestFormats::UnitedStates()),
              QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FloatToKMBTest,
                         testing::Values(KMBCase{1234, "1.2K "},
                                         KMBCase{1250, "1.2K "},  // 1.25 is an exact tie
                                         KMBCase{1350, "1.4K "},
                                         KMBCase{12500, "12K "},
                                         KMBCase{13500, "14K "},
                                         KMBCase{-12345, "-12.3K "},  // negative keeps a decimal
                                         KMBCase{1000, "1000 "},
                                         KMBCase{999.96, "1000 "},  // rounded after the test
                                         KMBCase{1000000, "1000K "},
                                         KMBCase{2500000, "2.5M "},
                                         KMBCase{3.5e9, "3.5B "},
                                         KMBCase{0.25, "0.2 "},
                                         KMBCase{0, "0 "}));

TEST(FloatToKMB, UsesTheRegionalDecimalSeparator)
{
    EXPECT_EQ(FloatToKMB(1234, TestFormats::Germany()), QStringLiteral("1,2K "));
}

}  // namespace
