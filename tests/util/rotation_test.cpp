#include <gtest/gtest.h>

#include "game/util/utility.h"
#include "tests/support/fixture_world.h"

using engine::Quaternion;
using engine::Vector3;
using Axis = Utility::Axis;

namespace {

constexpr Axis kNoAxis = static_cast<Axis>(3);
// With the fixture's 1/60 s frame: 30 moves half way, 60 all the way, and a
// rotator at 60 degrees per second turns 1 degree per frame.
constexpr float kHalfWay = 30;
constexpr float kAllTheWay = 60;

void ExpectEuler(const Quaternion& q, Vector3 euler) {
    EXPECT_TRUE(engine::SameRotation(q, Quaternion::Euler(euler)))
        << "got " << q.EulerAngles().x << ", " << q.EulerAngles().y << ", " << q.EulerAngles().z;
}

class Rotations : public testing::Test {
  protected:
    Rotations() { w.Frame(); }

    testing_support::FixtureWorld w;
    engine::Transform& trans = w.world.CreateObject("trans").transform();
    engine::Transform& target = w.world.CreateObject("target").transform();
};

TEST_F(Rotations, LookAtPointZeroesTheChosenAxis) {
    const struct {
        Vector3 target;
        Axis axis;
        Vector3 euler;
    } cases[] = {
        {{5, 10, 10}, Axis::X, {315, 0, 0}},
        {{5, 10, 5}, Axis::Y, {0, 45, 0}},
        {{10, 0, 5}, Axis::Z, {0, 90, 0}},
        {{5, 0, 5}, kNoAxis, {0, 45, 0}},
        // No guard: a zero direction turns toward the identity.
        {{0, 0, 0}, Axis::Y, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "target " << c.target.x << "," << c.target.y << "," << c.target.z);
        trans.SetEulerAngles({10, 20, 30});
        Utility::LookAt(trans, c.target, kAllTheWay, c.axis);
        ExpectEuler(trans.rotation(), c.euler);
    }
}

TEST_F(Rotations, LookAtRotationEasesByFrameTimeTimesSpeed) {
    const struct {
        float speed;
        float yaw;
    } cases[] = {{0, 0}, {kHalfWay, 45}, {kAllTheWay, 90}, {1000, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        trans.SetRotation(Quaternion::Identity());
        Utility::LookAt(trans, Quaternion::Euler(0, 90, 0), c.speed);
        ExpectEuler(trans.rotation(), {0, c.yaw, 0});
    }
}

TEST_F(Rotations, LookAtTransformAppliesOffsetInLookFrame) {
    target.SetPosition({10, 5, 0});  // seen along +x once y is zeroed
    Utility::LookAt(trans, target, {20, 0, 0}, kAllTheWay, Axis::Y);
    // Yaw 90 then the pitch about the turned x axis; a world-frame offset
    // would give a different rotation.
    ExpectEuler(trans.rotation(), {20, 90, 0});

    trans.SetRotation(Quaternion::Identity());
    Utility::LookAt(trans, target, {0, 30, 0}, kHalfWay, Axis::Y);
    ExpectEuler(trans.rotation(), {0, 60, 0});
}

TEST_F(Rotations, LookAtTransformLeavesRotationWhenDirectionIsZero) {
    const struct {
        Vector3 target;
        Axis axis;
    } cases[] = {{{0, 5, 0}, Axis::Y}, {{3, 0, 0}, Axis::X}, {{0, 0, 0}, kNoAxis}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target y " << c.target.y);
        target.SetPosition(c.target);
        trans.SetEulerAngles({10, 20, 30});
        Utility::LookAt(trans, target, {5, 5, 5}, kAllTheWay, c.axis);
        ExpectEuler(trans.rotation(), {10, 20, 30});
    }
}

TEST_F(Rotations, FollowRotationWritesWorldRotation) {
    // `trans` sits under a turned parent, so only a world write lands on the goal.
    auto& parent = w.world.CreateObject("parent").transform();
    parent.SetEulerAngles({0, 45, 0});
    trans.SetParent(&parent, false);
    target.SetEulerAngles({0, 90, 0});

    Utility::FollowRotation(trans, target, {20, 0, 0}, kAllTheWay);
    ExpectEuler(trans.rotation(), {20, 90, 0});

    trans.SetRotation(Quaternion::Identity());
    Utility::FollowRotation(trans, target, {0, 0, 0}, kHalfWay);
    ExpectEuler(trans.rotation(), {0, 45, 0});

    Utility::FollowRotation(trans, target, {0, 0, 0}, 0);
    ExpectEuler(trans.rotation(), {0, 45, 0});
}

// The rotators work on the local rotation; a turned parent shows they do.
class Rotator : public Rotations {
  protected:
    Rotator() {
        auto& parent = w.world.CreateObject("parent").transform();
        parent.SetEulerAngles({0, 45, 0});
        trans.SetParent(&parent, false);
    }
};

TEST_F(Rotator, SpinsOneLocalAxis) {
    const struct {
        Axis axis;
        float speed;
        Vector3 start, after;
    } cases[] = {
        {Axis::X, 60, {10, 20, 30}, {11, 20, 30}},   {Axis::Y, 60, {10, 20, 30}, {10, 21, 30}},
        {Axis::Z, 60, {10, 20, 30}, {10, 20, 31}},   {Axis::Y, -60, {10, 20, 30}, {10, 19, 30}},
        {Axis::Y, 60, {0, 359.5f, 0}, {0, 0.5f, 0}}, {Axis::Y, 0, {10, 20, 30}, {10, 20, 30}},
        {kNoAxis, 60, {10, 20, 30}, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axis " << static_cast<int>(c.axis) << " speed " << c.speed);
        trans.SetLocalEulerAngles(c.start);
        Utility::ObjectRotator(trans, c.speed, c.axis);
        ExpectEuler(trans.localRotation(), c.after);
    }
}

TEST_F(Rotator, WithOffsetCountsTheOffsetOnce) {
    // Four calls from (10, 20, 30): the spinning axis turns by speed x frame
    // time per call and never by the offset again; the others take the offset.
    const Vector3 offset{5, 30, 15};
    const struct {
        Axis axis;
        float speed;
        Vector3 afterFour;
    } cases[] = {
        {Axis::Y, 0, {5, 20, 15}},
        {Axis::Y, 60, {5, 24, 15}},
        {Axis::X, 60, {14, 30, 15}},
        {Axis::Z, -60, {5, 30, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axis " << static_cast<int>(c.axis) << " speed " << c.speed);
        trans.SetLocalEulerAngles({10, 20, 30});
        for (int i = 0; i < 4; ++i) Utility::ObjectRotator(trans, c.speed, c.axis, offset);
        ExpectEuler(trans.localRotation(), c.afterFour);
    }

    trans.SetLocalEulerAngles({1, 2, 3});
    Utility::ObjectRotator(trans, 60, kNoAxis, offset);
    ExpectEuler(trans.localRotation(), {1, 2, 3});
}

TEST_F(Rotator, WithSpinStateShowsTheOffsetOnTopOfTheSpin) {
    // Speed 0 and a Y offset of 30 from a yaw of 10: 40 at once, then it stays.
    trans.SetLocalEulerAngles({0, 10, 0});
    float spin = 10;
    for (int i = 0; i < 4; ++i) {
        Utility::ObjectRotator(trans, 0, Axis::Y, {0, 30, 0}, spin);
        ExpectEuler(trans.localRotation(), {0, 40, 0});
    }
    // At 60 degrees per second it turns one degree a frame, wrapping the spin.
    spin = 359.5f;
    Utility::ObjectRotator(trans, 60, Axis::Y, {20, 30, 0}, spin);
    EXPECT_NEAR(spin, 0.5f, 1e-3f);
    ExpectEuler(trans.localRotation(), {20, 30.5f, 0});
}

}  // namespace
