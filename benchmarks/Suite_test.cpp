/*
 * Feeds FiguresOf hand-made runs and checks the ratios it returns, with no process started and
 * nothing timed. The timings are chosen so that the right pairing of sides, sizes and rounds gives
 * different numbers from the wrong ones.
 */
#include "Suite.h"

#include <gtest/gtest.h>

namespace {

using benchmark::Measurement;

// One Measurement for each listed round, all with the same peak. The third field is half of the
// second, so growth between two sizes is the same ratio for both memory figures.
std::vector<Measurement> Seconds(std::initializer_list<double> rounds, std::uint64_t peak = 40 << 20) {
    std::vector<Measurement> runs;
    for (double seconds : rounds) runs.push_back({seconds, peak, peak / 2});
    return runs;
}

// The figures pair the sides and sizes of one round; a figure taken from medians of
// different rounds, or one side's time divided by the wrong size, would differ here.
TEST(Figures, TakeEachRatioWithinARoundAndReportItsMedianAndRange) {
    std::vector<benchmark::SizeRuns> sizes = {
        {{10, 100}, Seconds({0.1, 0.1, 0.1}, 40 << 20), Seconds({0.1, 0.1, 0.1}), Seconds({0.1, 0.1, 0.1})},
        {{10, 10'000}, Seconds({1.0, 2.0, 1.5}), Seconds({0.9, 1.8, 1.4}), Seconds({0.5, 1.0, 1.0})},
        // Added rows: whole 1.0, 2.0, 3.0 s against bare 1.0, 1.0, 2.0 s.
        {{10, 100'000}, Seconds({2.0, 4.0, 4.5}), Seconds({1.9, 3.8, 4.4}), Seconds({1.5, 2.0, 3.0})},
        {{1'000, 100}, Seconds({9.0, 9.0, 9.0}, 42 << 20), Seconds({2.4, 3.3, 3.0}), Seconds({2.0, 3.0, 2.0})},
    };
    benchmark::Figures figures = benchmark::FiguresOf(sizes);

    // The rounds give 1.0/1.0, 2.0/1.0 and 3.0/2.0, so the median is 1.5; medians taken first
    // would give (4.0 - 1.5) / (2.0 - 1.0) = 2.5.
    ASSERT_TRUE(figures.perRow);
    EXPECT_DOUBLE_EQ(figures.perRow->median, 1.5);
    EXPECT_DOUBLE_EQ(figures.perRow->least, 1.0);
    EXPECT_DOUBLE_EQ(figures.perRow->most, 2.0);
    ASSERT_TRUE(figures.perDatabaseUnstretched);
    // From 2.4/2.0, 3.3/3.0 and 3.0/2.0; dividing the sides' medians would give 3.0/2.0 = 1.5.
    EXPECT_DOUBLE_EQ(figures.perDatabaseUnstretched->median, 1.2);
    EXPECT_DOUBLE_EQ(figures.perDatabaseUnstretched->least, 1.1);
    EXPECT_DOUBLE_EQ(figures.perDatabaseUnstretched->most, 1.5);
    ASSERT_TRUE(figures.wholeAtMostRows);
    EXPECT_DOUBLE_EQ(figures.wholeAtMostRows->median, 1.5);
    ASSERT_TRUE(figures.workingSetGrowth);
    EXPECT_DOUBLE_EQ(figures.workingSetGrowth->median, 42.0 / 40.0);
    ASSERT_TRUE(figures.privateGrowth);
    EXPECT_DOUBLE_EQ(figures.privateGrowth->median, 42.0 / 40.0);
}

TEST(Figures, AreMissingWhereTheirSizesWereNotMeasured) {
    // One size and one round suffice for 2.0/1.6 = 1.25, while perRow also needs the 10,000 rows
    // to subtract.
    benchmark::Figures figures = benchmark::FiguresOf({{{10, 100'000}, Seconds({2.0}), Seconds({1.9}), Seconds({1.6})}});
    EXPECT_FALSE(figures.perRow);
    EXPECT_FALSE(figures.perDatabaseUnstretched);
    EXPECT_FALSE(figures.workingSetGrowth);
    ASSERT_TRUE(figures.wholeAtMostRows);
    EXPECT_DOUBLE_EQ(figures.wholeAtMostRows->median, 1.25);
}

}  // namespace
