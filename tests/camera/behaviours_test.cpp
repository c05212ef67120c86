#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/camera/follow_camera.h"
#include "game/camera/follow_camera_pro.h"
#include "game/camera/follow_camera_pro_axis.h"
#include "game/camera/follow_camera_rotation.h"
#include "game/camera/follow_rotator_camera.h"
#include "game/camera/rotator_camera.h"
#include "game/camera/simple_follow.h"
#include "game/camera/smooth_camera_rotate.h"
#include "game/camera/target_camera_controller.h"
#include "tests/camera/camera_fixture.h"
#include "tests/support/expect_near.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::ExpectNear;

namespace camera_test {
namespace {

void ExpectRotation(const Quaternion& actual, const Quaternion& expected) {
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
        ExpectNear(actual * axis, expected * axis, 1e-3f);
}

/// A target-camera rig (root, pivot, camera with a 90 degree field of view)
/// and a target, in a world that has run one frame (frame time 1/60 s).
class BehaviourTest : public ::testing::Test {
  protected:
    BehaviourTest() {
        pivot.SetParent(&rig, false);
        cameraObject.transform().SetParent(&pivot, false);
        cameraObject.AddComponent<engine::Camera>()->fieldOfView = 90;
        w.Frame();
    }
    void Reset() {
        rig.SetPosition({});
        rig.SetRotation(Quaternion::Identity());
        pivot.SetLocalPosition({});
        target.SetPosition({10, 0, 0});
        target.SetRotation(Quaternion::Euler(0, 90, 0));
    }
    void Run(BaseCameraState& b, int steps, float deltaTime) {
        for (int i = 0; i < steps; ++i) b.UpdateCamera(&target, rig, &pivot, deltaTime);
    }
    float FieldOfView() const { return cameraObject.GetComponent<engine::Camera>()->fieldOfView; }

    testing_support::FixtureWorld w;
    Transform& target = w.world.CreateObject("Target").transform();
    Transform& rig = w.world.CreateObject("Rig").transform();
    Transform& pivot = w.world.CreateObject("Pivot").transform();
    engine::Object& cameraObject = w.world.CreateObject("Camera");
};

/// One of each following behaviour with its position goal for a rig at the
/// origin and a target at (10, 0, 0).
struct Follower {
    std::string name;
    std::unique_ptr<BaseCameraState> behaviour;
    Vector3 goal;
};

std::vector<Follower> Followers() {
    std::vector<Follower> list;
    list.push_back({"FollowCamera", std::make_unique<FollowCamera>(), {10, 0, 0}});
    list.push_back({"FollowCameraPro", std::make_unique<FollowCameraPro>(), {9, 0, 0}});
    auto axis = std::make_unique<FollowCameraProAxis>();
    axis->_axis = FollowCameraProAxis::X | FollowCameraProAxis::Y | FollowCameraProAxis::Z;
    list.push_back({"FollowCameraProAxis", std::move(axis), {10, 0, 0}});
    list.push_back({"FollowCameraRotation", std::make_unique<FollowCameraRotation>(), {10, 0, 0}});
    list.push_back({"SimpleFollow", std::make_unique<SimpleFollow>(), {10, 0, 0}});
    list.push_back({"FollowRotatorCamera", std::make_unique<FollowRotatorCamera>(), {10, 0, 0}});
    for (Follower& f : list) f.behaviour->SetPosOffset({0, 2, -4});
    return list;
}

TEST_F(BehaviourTest, FollowersEaseTowardsTheirGoalsByFollowSpeedTimesTheStep) {
    // followSpeed 4 and a 0.05 s step ease a fifth of the way per call: after
    // three calls 1 - 0.8^3 = 0.488 of the way. A step of 1 s gets there at once.
    for (Follower& f : Followers()) {
        SCOPED_TRACE(f.name);
        Reset();
        Run(*f.behaviour, 3, 0.05f);
        ExpectNear(rig.position(), f.goal * 0.488f, 1e-3f);
        ExpectNear(pivot.localPosition(), Vector3{0, 2, -4} * 0.488f, 1e-3f);
        Run(*f.behaviour, 1, 1.0f);
        ExpectNear(rig.position(), f.goal, 1e-3f);
        ExpectNear(pivot.localPosition(), {0, 2, -4}, 1e-3f);
    }
}

TEST_F(BehaviourTest, EachFollowerTurnsToItsOwnRotation) {
    // Rates high enough to arrive in one call (the look helpers use the
    // frame time, 1/60 s; the others the step passed in).
    const Vector3 look{20, 0, 0};
    FollowCamera follow;
    follow.lookSpeed = 60;
    FollowCameraPro pro;
    pro.lookSpeed = 60;
    FollowCameraProAxis axis;
    FollowCameraRotation rotation;
    SimpleFollow simple;
    const struct {
        const char* name;
        BaseCameraState* behaviour;
        Quaternion expected;
    } cases[] = {
        {"FollowCamera", &follow, Quaternion::LookRotation({1, 0, 0}) * Quaternion::Euler(look)},
        {"FollowCameraPro", &pro, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(look)},
        {"FollowCameraProAxis", &axis, Quaternion::Euler(look)},
        {"FollowCameraRotation", &rotation, Quaternion::Euler(0, 90, 0)},
        {"SimpleFollow", &simple, Quaternion::Euler(look)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        target.SetPosition({10, 3, 0});  // above the rig: the ground-plane look ignores it
        c.behaviour->SetLookOffset(look);
        c.behaviour->UpdateCamera(&target, rig, &pivot, 0.1f);
        ExpectRotation(rig.rotation(), c.expected);
    }
}

TEST_F(BehaviourTest, EdgesOfTheFollowers) {
    // Pro standing on the target: no direction, the goal is the target.
    Reset();
    FollowCameraPro pro;
    rig.SetPosition({10, 0, 0});
    Run(pro, 1, 0.05f);
    ExpectNear(pro.Direction(), {0, 0, 0});
    ExpectNear(rig.position(), {10, 0, 0});

    // Axis mask X | Z: follows on the ground plane, keeps its height.
    Reset();
    FollowCameraProAxis axis;
    axis._axis = FollowCameraProAxis::X | FollowCameraProAxis::Z;
    rig.SetPosition({0, 5, 0});
    target.SetPosition({10, 0, 10});
    Run(axis, 1, 1.0f);
    ExpectNear(rig.position(), {10, 5, 10});
    // Mask 0: the rig stays.
    axis._axis = 0;
    target.SetPosition({-3, -3, -3});
    Run(axis, 1, 1.0f);
    ExpectNear(rig.position(), {10, 5, 10});

    // FollowCamera with the target straight above: the rotation stays.
    Reset();
    FollowCamera follow;
    rig.SetRotation(Quaternion::Euler(0, 30, 0));
    target.SetPosition({0, 10, 0});
    follow.UpdateCamera(&target, rig, nullptr, 0);
    ExpectRotation(rig.rotation(), Quaternion::Euler(0, 30, 0));

    // No target: nothing moves.
    rig.SetPosition({1, 1, 1});
    follow.UpdateCamera(nullptr, rig, &pivot, 1);
    ExpectNear(rig.position(), {1, 1, 1});
}

TEST_F(BehaviourTest, RotatorsSpinOnTopOfTheirOffsetAndEaseThePitch) {
    // Speed 0 with a yaw offset of 30: the yaw takes the offset once and
    // stays; the pitch eases to 20 by angleLerpSpeed 4 x 0.05 s per call.
    RotatorCamera rotator;
    rotator.rotateSpeed = 0;
    rotator.angleLerpSpeed = 4;
    rotator.rotateOffset = {20, 30, 0};
    Reset();
    rig.SetPosition({1, 2, 3});
    rig.SetLocalEulerAngles({0, 10, 0});
    for (int i = 1; i <= 4; ++i) {
        Run(rotator, 1, 0.05f);
        EXPECT_NEAR(rig.localEulerAngles().y, 40, 1e-3f) << "call " << i;
    }
    EXPECT_NEAR(rig.localEulerAngles().x, 20 * (1 - 0.8f * 0.8f * 0.8f * 0.8f), 1e-2f);
    ExpectNear(rig.position(), {1, 2, 3});

    // At 60 degrees per second it turns one degree per frame (1/60 s),
    // whatever the offset; the follower also moves onto the target.
    FollowRotatorCamera follower;
    follower.rotateSpeed = 60;
    follower.rotateOffset = {0, 30, 0};
    Reset();
    Run(follower, 3, 1.0f);
    EXPECT_NEAR(rig.localEulerAngles().y, 33, 1e-3f);
    ExpectNear(rig.position(), {10, 0, 0});
}

TEST_F(BehaviourTest, SmoothRotateTurnsTheShortWayAndLooksAtTheTarget) {
    SmoothCameraRotate orbit;
    Reset();
    target.SetPosition({0, 0, 0});
    target.SetRotation(Quaternion::Euler(0, 10, 0));
    rig.SetRotation(Quaternion::Euler(0, 350, 0));
    rig.SetPosition({0, 0, -10});
    orbit.UpdateCamera(&target, rig, nullptr, 99);  // deltaTime is not used
    // +20 degrees times 3 / 60 = +1; height eases 5 x 2 / 60 of the way.
    const float height = 5 * 2.0f / 60;
    const Quaternion yaw = Quaternion::Euler(0, 351, 0);
    Vector3 expected = yaw * Vector3{0, 0, -10};
    expected.y = height;
    ExpectNear(rig.position(), expected, 1e-3f);
    ExpectNear(rig.forward(), (Vector3{} - expected).Normalized(), 1e-3f);
    EXPECT_EQ(FieldOfView(), 90);  // the orbit leaves the field of view alone
}

TEST_F(BehaviourTest, FieldOfViewEasesByTheFrameTime) {
    SimpleFollow simple;
    Reset();
    simple.UpdateCamera(&target, rig, &pivot, 5);  // the step passed in does not count
    EXPECT_NEAR(FieldOfView(), 90 - 30.0f / 60, 1e-4f);
    simple.changeFOV = true;
    simple.targetFOV = 100;
    simple.UpdateCamera(&target, rig, &pivot, 5);
    const float before = 89.5f;
    EXPECT_NEAR(FieldOfView(), before + (100 - before) * 0.25f / 60, 1e-4f);
}

/// Notes every call it gets.
class RecordingBehaviour : public BaseCameraState {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void UpdateCamera(Transform* target, Transform& camera, Transform* pivot,
                      float deltaTime) override {
        journal->push_back(
            name + " x=" + std::to_string(static_cast<int>(target->position().x)) +
            (pivot ? " pivot" : "") + (&camera == rigSeen ? " rig" : "") +
            (deltaTime == testing_support::FixtureWorld::kFrameTime ? " frame" : ""));
    }
    Transform* rigSeen = nullptr;
};

/// Moves its object one unit along x in every update.
class Mover : public engine::Component {
  protected:
    void OnUpdate() override { transform().Translate({1, 0, 0}); }
};

class TargetCameraTest : public CameraTest {};

TEST_F(TargetCameraTest, RunsThePairedBehaviourOncePerFrameAfterTheUpdates) {
    std::vector<std::string> journal;
    RecordingBehaviour menu, running;
    menu.journal = running.journal = &journal;
    menu.name = "menu";
    running.name = "running";
    engine::Object& target = w.world.CreateObject("Target");
    target.AddComponent<Mover>();
    engine::Object& pivotObject = targetObject->CreateChild("Pivot");
    menu.rigSeen = running.rigSeen = &targetObject->transform();
    auto* driver = targetObject->AddComponent<TargetCameraController>();
    driver->Target = &target;
    driver->Pivot = &pivotObject;
    driver->CameraStates = {{&menu, MainMenu}, {&running, Running}, {&menu, Running}};

    w.Frame();  // start steps; the mover has moved once
    manager->SetCameraState(Running);
    w.Frame();
    manager->SetCameraState(Fail);  // no record: the camera stays
    w.Frame();
    manager->SetCameraState(MainMenu);
    w.Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"menu x=1 pivot rig frame", "running x=2 pivot rig frame",
                                        "menu x=4 pivot rig frame"}));
    EXPECT_EQ(driver->BehaviourFor(Running), &running);  // the first record wins
}

}  // namespace
}  // namespace camera_test
