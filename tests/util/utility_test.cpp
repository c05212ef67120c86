#include "game/util/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/loop/random.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

using testing_support::ExpectNear;

TEST(Shuffle, ReachesEveryOrderOfThreeEvenly) {
    engine::Random::Seed(2024);
    constexpr int kRounds = 6000;
    std::map<std::array<int, 3>, int> seen;
    for (int round = 0; round < kRounds; ++round) {
        std::array<int, 3> list{1, 2, 3};
        Utility::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each order expects 1000; a shuffle drawing j from the whole list every
    // time lands some orders near 890 and others near 1110.
    for (const auto& [order, count] : seen) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        EXPECT_GT(count, 900);
        EXPECT_LT(count, 1100);
    }
}

TEST(Shuffle, EmptyAndSingleListsStayAsTheyAre) {
    std::vector<int> empty;
    Utility::Shuffle(empty);
    EXPECT_TRUE(empty.empty());

    std::vector<int> one{42};
    Utility::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(Shuffle, KeepsTheElements) {
    engine::Random::Seed(5);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Utility::Shuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(AbbreviateNumber, AtItsThresholds) {
    const struct {
        float number;
        const char* text;
    } cases[] = {
        {0, "0"},        {999, "999"},       {-999, "-999"},
        {1000, "1K"},    {-1500, "-1.5K"},   {999999, "999.999K"},
        {1000000, "1M"}, {2500000, "2.5M"},  {123456789.0f, "123.4568M"},
        {1e9f, "1B"},    {2.5e12f, "2500B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::AbbreviateNumber(c.number), c.text);
    }
}

TEST(Conversions, ConvertAngle) {
    const struct {
        float angle, expected;
    } cases[] = {{0, 0}, {180, 180}, {190, -170}, {270, -90}, {360, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Utility::ConvertAngle(c.angle), c.expected);
}

TEST(Conversions, ConvertHDRColorScalesRgbAndForcesOpaque) {
    const Color c{0.2f, 0.4f, 0.6f, 0.3f};
    EXPECT_EQ(Utility::ConvertHDRColor(0, c), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(Utility::ConvertHDRColor(1, c), (Color{0.4f, 0.8f, 1.2f, 1}));
    EXPECT_EQ(Utility::ConvertHDRColor(-1, c), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(Conversions, CombineColorsIsTheMean) {
    const std::vector<Color> two{{1, 0, 0.5f, 1}, {0, 1, 0.5f, 0}};
    EXPECT_EQ(Utility::CombineColors(two), (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    const Color none = Utility::CombineColors({});
    EXPECT_TRUE(std::isnan(none.r) && std::isnan(none.g) && std::isnan(none.b) &&
                std::isnan(none.a));
}

TEST(Conversions, RemapIsLinearAndUnclamped) {
    const struct {
        float value;
        Vector2 from, to;
        float expected;
    } cases[] = {
        {5, {0, 10}, {0, 100}, 50}, {-5, {0, 10}, {0, 100}, -50}, {15, {0, 10}, {0, 100}, 150},
        {2, {0, 10}, {10, 0}, 8},   {3, {2, 4}, {-1, 1}, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Utility::Remap(c.value, c.from, c.to), c.expected);

    // An empty source range divides by zero.
    EXPECT_TRUE(std::isinf(Utility::Remap(5, {3, 3}, {0, 1})));
    EXPECT_TRUE(std::isnan(Utility::Remap(3, {3, 3}, {0, 1})));
}

class Curves : public testing::Test {
  protected:
    Curves() { end.transform().SetPosition(kEnd); }

    static constexpr Vector3 kStart{2, 0, 0};
    static constexpr Vector3 kEnd{4, 1, 10};
    static constexpr float kHeight = 3;

    testing_support::FixtureWorld w;
    engine::Object& end = w.world.CreateObject("end");

    using Builder = std::function<std::vector<Vector3>(int)>;
    struct Named {
        const char* name;
        Builder build;
    };
    std::vector<Named> Builders() {
        const engine::Transform& e = end.transform();
        return {
            {"bezier",
             [&e](int n) { return Utility::CalculateBeziarCurve(kStart, e, n, kHeight); }},
            {"cubic",
             [&e](int n) { return Utility::CalculateCubicBeziarCurve(kStart, e, n, kHeight); }},
            {"linear to transform",
             [&e](int n) { return Utility::CalculateLinearCurve(kStart, e, n); }},
            {"linear to point",
             [](int n) { return Utility::CalculateLinearCurve(kStart, kEnd, n); }},
        };
    }
};

TEST_F(Curves, PointCountsAndEnds) {
    for (const auto& b : Builders()) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(b.build(-1).empty());

        // 0 points asks for t = 0 / 0.
        const auto single = b.build(0);
        ASSERT_EQ(single.size(), 1u);
        EXPECT_TRUE(std::isnan(single[0].x) && std::isnan(single[0].y) && std::isnan(single[0].z));

        const auto ends = b.build(1);
        ASSERT_EQ(ends.size(), 2u);
        ExpectNear(ends[0], kStart);
        ExpectNear(ends[1], kEnd);

        EXPECT_EQ(b.build(10).size(), 11u);
    }
}

TEST_F(Curves, MidPointsAgainstHandValues) {
    // t = 0.5. Bezier control point (0, 1 + 3, (0 + 10) / 2); cubic control
    // points (0, 4, 0) and (0, 4, 10).
    const Vector3 expected[] = {{1.5f, 2.25f, 5}, {0.75f, 3.125f, 5}, {3, 0.5f, 5}, {3, 0.5f, 5}};
    const auto builders = Builders();
    for (std::size_t i = 0; i < builders.size(); ++i) {
        SCOPED_TRACE(builders[i].name);
        const auto points = builders[i].build(2);
        ASSERT_EQ(points.size(), 3u);
        ExpectNear(points[1], expected[i]);
    }
}

}  // namespace
