#include <gtest/gtest.h>

#include <vector>

#include "tests/camera/camera_fixture.h"
#include "tests/support/expect_near.h"

using testing_support::ExpectNear;

namespace camera_test {
namespace {

class CameraManagerTest : public CameraTest {
  protected:
    CameraManagerTest() {
        driver = w.world.CreateObject("Driver").AddComponent<CameraInputDriver>();
        Begin();
        // Fully zoomed out in 0..20, so a pinch has room both ways.
        follow->SetCameraZoomMinValue(0);
    }
    void Drive(TouchPhase phase) {
        driver->armed = true;
        driver->phase = phase;
    }
    float Zoom() const { return follow->ZoomOutOffsetCurrent(); }

    CameraInputDriver* driver = nullptr;
};

TEST_F(CameraManagerTest, TheMousePassesItsPhaseThrough) {
    // No touches: a press anchors, a move pans by move factor 50 (fully out)
    // times the movement over the screen width; the scene follows the finger.
    w.Press({100, 100});
    Drive(TouchPhase::Began);
    w.Frame();
    Drive(TouchPhase::Moved);
    w.MoveTo({121.6f, 100});
    ExpectNear(RigAt(), {-1, 0, 0});
    EXPECT_EQ(manager->PreviousTouchCount(), 0);
}

TEST_F(CameraManagerTest, AFingerAddedOrLiftedStartsAFreshGesture) {
    Drive(TouchPhase::Moved);
    const int a = w.FingerDown({300, 900});
    const int b = w.FingerDown({700, 900});
    // The first call with two fingers measures; the real phase follows.
    EXPECT_EQ(Zoom(), 20);
    EXPECT_EQ(manager->PreviousTouchCount(), 2);
    w.MoveFingers({{b, {892, 900}}});  // 400 -> 592 px apart: zoom in by 0.4
    EXPECT_NEAR(Zoom(), 12, 1e-3f);

    // Lift b and put it down far away: the stale distance must not count.
    w.FingerUp(b);
    w.Frame();
    const int c = w.FingerDown({350, 900});
    EXPECT_EQ(c, b);  // the lowest free touch id again
    EXPECT_NEAR(Zoom(), 12, 1e-3f);

    // Lifting one finger of the pinch: the pan anchors and does not jump.
    const engine::Vector3 before = RigAt();
    w.FingerUp(c);
    w.MoveFingers({{a, {600, 900}}});  // first frame with one touch: began
    ExpectNear(RigAt(), before);
    w.MoveFingers({{a, {621.6f, 900}}});
    ExpectNear(RigAt(), before + engine::Vector3{-0.68f, 0, 0});  // factor 34 at 12 of 20
}

TEST_F(CameraManagerTest, ThreeFingersPassBeganEveryTimeAndLeaveTheZoom) {
    Drive(TouchPhase::Moved);
    const int a = w.FingerDown({300, 900});
    const int b = w.FingerDown({700, 900});
    w.FingerDown({500, 1500});
    for (int i = 1; i <= 3; ++i) {
        w.MoveFingers({{a, {300.0f - 50 * i, 900}}, {b, {700.0f + 50 * i, 900}}});
        EXPECT_EQ(Zoom(), 20) << "step " << i;
        EXPECT_EQ(manager->PreviousTouchCount(), 3);
    }
}

TEST_F(CameraManagerTest, TheTargetCameraRoutesNothing) {
    manager->CameraType = CameraManager::CameraTypes::TARGET_CAMERA;
    Drive(TouchPhase::Moved);
    const int a = w.FingerDown({300, 900});
    w.FingerDown({700, 900});
    w.MoveFingers({{a, {100, 900}}}, 3);
    EXPECT_EQ(Zoom(), 20);
    EXPECT_EQ(manager->PreviousTouchCount(), 0);
    ExpectNear(RigAt(), {0, 0, 0});
}

TEST_F(CameraManagerTest, CameraStateFollowsFiveGameStatesAndAnnouncesEveryWrite) {
    std::vector<CameraState> heard;
    CameraManager::OnCameraStateChange.Add([&](CameraState s) { heard.push_back(s); });
    for (GameStates s :
         {GameStates::MAIN_MENU, GameStates::SETTINGS, GameStates::CATEGORY, GameStates::BETTING,
          GameStates::PLAYING, GameStates::PLAYING, GameStates::PAUSE, GameStates::FINAL_MOMENTUM,
          GameStates::LEVEL_COMPLETE, GameStates::LEVEL_FAIL})
        adapter.ChangeGameState(s);
    EXPECT_EQ(heard, (std::vector<CameraState>{MainMenu, Running, Running, FinalMomentum, Complete,
                                               Fail}));
    EXPECT_EQ(manager->GetCameraState(), Fail);
}

TEST_F(CameraManagerTest, SwitchingTheVisibleRigLeavesTheCameraType) {
    manager->ActivateDeactivateCamera(CameraManager::CameraTypes::TARGET_CAMERA);
    EXPECT_FALSE(rigObject->activeSelf());
    EXPECT_TRUE(targetObject->activeSelf());
    EXPECT_EQ(manager->CameraType, CameraManager::CameraTypes::FREE_CAMERA);
    manager->ActivateDeactivateCamera(CameraManager::CameraTypes::FREE_CAMERA);
    EXPECT_TRUE(rigObject->activeSelf());
    EXPECT_FALSE(targetObject->activeSelf());
    EXPECT_EQ(manager->CameraType, CameraManager::CameraTypes::FREE_CAMERA);
}

}  // namespace
}  // namespace camera_test
