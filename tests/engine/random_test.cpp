#include "engine/loop/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The draws of a seed are written down: every build (libstdc++ natively,
// libc++ in the browser) must make these, or a seeded game, a transcript or
// a recording would play differently from one build to the next.
TEST(RandomTest, ASeedDrawsTheSameNumbersInEveryBuild) {
    engine::Random::Seed(7);
    std::vector<int> whole;
    whole.reserve(6);
    for (int i = 0; i < 4; ++i) whole.push_back(engine::Random::Range(0, 10));
    for (int i = 0; i < 2; ++i) whole.push_back(engine::Random::Range(-1000, 1000001));
    EXPECT_EQ(whole, (std::vector<int>{0, 2, 7, 3, 437848, 978202}));
    EXPECT_FLOAT_EQ(engine::Random::Value(), 0.723465264f);
    EXPECT_FLOAT_EQ(engine::Random::Value(), 0.455584973f);
    EXPECT_FLOAT_EQ(engine::Random::Value(), 0.977989614f);
    EXPECT_FLOAT_EQ(engine::Random::Range(-2.5f, 7.0f), 0.426121235f);
}

TEST(RandomTest, RangesKeepTheirBounds) {
    engine::Random::Seed(1);
    for (int i = 0; i < 10000; ++i) {
        const int n = engine::Random::Range(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        const float f = engine::Random::Range(1.5f, 2.0f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);  // an empty range gives its start
    EXPECT_EQ(engine::Random::Range(2.0f, 1.0f), 2.0f);
    // The whole int range is one draw too.
    const int any = engine::Random::Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(any, 2147483647);
}

}  // namespace
