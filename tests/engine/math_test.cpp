#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Quaternion, EulerRoundTripsReadBackInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},   {10, 20, 30},   {80, 200, 350}, {359, 1, 180},
                             {45, 90, 0}, {300, 45, 270}, {0, 359.5f, 0}, {5, 0, 0}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 2e-3f);
    }
    // Negative and large inputs come back wrapped.
    ExpectNear(Quaternion::Euler(-10, -20, -30).EulerAngles(), {350, 340, 330}, 2e-3f);
    ExpectNear(Quaternion::Euler(0, 450, 0).EulerAngles(), {0, 90, 0}, 2e-3f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // A 90 turn about z sends +x to +y; then 90 about x sends +y to +z;
    // then 90 about y sends +z to +x.
    ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3{1, 0, 0}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
}

TEST(Quaternion, StraightUpFoldsZIntoY) {
    const Vector3 e = Quaternion::Euler(90, 30, 20).EulerAngles();
    EXPECT_NEAR(e.x, 90, 1e-2f);
    EXPECT_NEAR(e.z, 0, 1e-2f);
    EXPECT_TRUE(engine::SameRotation(Quaternion::Euler(e), Quaternion::Euler(90, 30, 20)));
}

TEST(Quaternion, EulerNearStraightUpReadsBackTheSameRotation) {
    // Within a quarter degree of the pole the read-back must still describe
    // the stored rotation: axes compared to 2e-4 (about 0.01 degrees).
    const Vector3 cases[] = {{89.75f, 0, 30},   {89.9f, 40, 70},  {89.95f, 200, 10},
                             {270.25f, 15, 80}, {270.05f, 0, 45}, {88, 120, 300}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion stored = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(stored.EulerAngles());
        for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
            ExpectNear(back * axis, stored * axis, 2e-4f);
    }
    ExpectNear(Quaternion::Euler(89.75f, 0, 30).EulerAngles(), {89.75f, 0, 30}, 2e-2f);
}

TEST(Quaternion, LookRotationAgainstKnownValues) {
    struct Case {
        Vector3 direction;
        Vector3 euler;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},    {{1, 0, 0}, {0, 90, 0}},  {{0, 0, -1}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 270, 0}}, {{0, -1, 1}, {45, 0, 0}}, {{1, 1, 0}, {315, 90, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        const Quaternion q = Quaternion::LookRotation(c.direction);
        ExpectNear(q.EulerAngles(), c.euler, 2e-3f);
        ExpectNear(q * Vector3{0, 0, 1}, c.direction.Normalized());
    }
    EXPECT_TRUE(engine::SameRotation(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity()));
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3{0, 0, 1}, {0, 1, 0});
}

TEST(Quaternion, SlerpClampsAndTakesTheShortWay) {
    const Quaternion a = Quaternion::Euler(0, 350, 0), b = Quaternion::Euler(0, 10, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 0, 1e-3f);
    EXPECT_TRUE(engine::SameRotation(Quaternion::Slerp(a, b, 2), b));
    EXPECT_TRUE(engine::SameRotation(Quaternion::Slerp(a, b, -1), a));
}

TEST(Vector, EqualityUsesTheSquaredDistanceTolerance) {
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(9e-6f, 0, 0));     // 8.1e-11
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(1.1e-5f, 0, 0));  // 1.21e-10
}

}  // namespace
