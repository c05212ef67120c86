#include <gtest/gtest.h>

#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "game/game_flow/game_state_adapter.h"
#include "scenes/free_camera_scene.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

using engine::Vector3;
using testing_support::ExpectNear;

namespace {

/// The free camera scene played with fingers through the engine's input, the
/// input manager and the camera manager, as on a touch screen.
class FreeCameraSceneTest : public ::testing::Test {
  protected:
    FreeCameraSceneTest() {
        w.world.RegisterScene(
            scenes::kFreeCameraSceneBuildIndex, scenes::kFreeCameraSceneName,
            [this](engine::Scene& s) { parts = scenes::BuildFreeCameraScene(s); });
        w.world.LoadSceneNow(scenes::kFreeCameraSceneBuildIndex);
        w.RunFor(1);
    }
    ~FreeCameraSceneTest() override { CameraManager::OnCameraStateChange.Clear(); }

    Vector3 RigAt() const { return parts.rig->transform().position(); }
    float Zoom() const { return parts.follow->ZoomOutOffsetCurrent(); }
    void DoubleTap(engine::Vector2 at) {
        w.Tap(at);
        w.Frames(5);
        w.Tap(at);
        w.RunFor(1);
    }

    testing_support::FixtureWorld w;
    scenes::FreeCameraSceneObjects parts;
};

TEST_F(FreeCameraSceneTest, OneFingerPansTwoPinchAndADoubleTapZooms) {
    EXPECT_TRUE(GameStateAdapter().CheckGameState(GameStates::PLAYING));
    EXPECT_EQ(Zoom(), 20);  // the level's range 5..20, fully out

    // One finger 216 px to the right: the ground follows it, 216 x 50 / 1080.
    const int a = w.FingerDown({400, 900});
    w.MoveFingers({{a, {616, 900}}}, 6);
    w.FingerUp(a);
    ExpectNear(RigAt(), {-10, 0, 0}, 1e-3f);
    // A finger put down soon after would be the second tap of a double tap.
    w.RunFor(1);

    // Two fingers from 400 to 592 px apart: zoomed in by 0.4 of 20.
    const int b = w.FingerDown({300, 900});
    const int c = w.FingerDown({700, 900});
    w.MoveFingers({{b, {204, 900}}, {c, {796, 900}}}, 8);
    w.FingerUp(c);
    w.FingerUp(b);
    EXPECT_NEAR(Zoom(), 12, 1e-3f);
    ExpectNear(RigAt(), {-10, 0, 0}, 1e-3f);  // the pinch did not pan

    // Double taps: past the middle zooms fully in, then fully out again.
    w.RunFor(1);
    DoubleTap({540, 960});
    EXPECT_EQ(Zoom(), 5);
    DoubleTap({540, 960});
    EXPECT_EQ(Zoom(), 20);

    // The camera glides behind the rig at the zoom distance.
    w.RunFor(3);
    const CameraFollow& follow = *parts.follow;
    ExpectNear(follow.transform().position(),
               RigAt() + follow.PositionOffset - follow.transform().forward() * 20, 1e-2f);
}

}  // namespace
