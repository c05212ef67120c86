#include <gtest/gtest.h>

#include <cmath>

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
    /// Where the ray through a screen point meets the ground plane y = 0.
    Vector3 GroundUnder(engine::Vector2 at) const {
        const engine::Ray ray = parts.camera->ScreenPointToRay(at);
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }
    /// Drags one finger from `from` to `to` and lets the camera settle;
    /// returns where the ground point that was under `from` is seen now.
    Vector3 DragAndSee(engine::Vector2 from, engine::Vector2 to) {
        const Vector3 ground = GroundUnder(from);
        const int f = w.FingerDown(from);
        w.MoveFingers({{f, to}}, 8);
        w.FingerUp(f);
        w.RunFor(3);
        const Vector3 seen = parts.camera->WorldToScreenPoint(ground);
        w.RunFor(1);  // the next finger down is no second tap
        return seen;
    }
    /// Half the ground's side: 11 tiles of 4.
    static constexpr float kGroundHalf = 22;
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
    EXPECT_EQ(Zoom(), 12);  // the level's range 4..12, fully out

    const int a = w.FingerDown({400, 900});
    w.MoveFingers({{a, {616, 900}}}, 6);
    w.FingerUp(a);
    const Vector3 panned = RigAt();
    EXPECT_LT(panned.x, -1);
    // A finger put down soon after would be the second tap of a double tap.
    w.RunFor(1);

    // Two fingers from 400 to 592 px apart: zoomed in by 0.4 of the fraction.
    const int b = w.FingerDown({300, 900});
    const int c = w.FingerDown({700, 900});
    w.MoveFingers({{b, {204, 900}}, {c, {796, 900}}}, 8);
    w.FingerUp(c);
    w.FingerUp(b);
    EXPECT_NEAR(Zoom(), 0.6f * 12, 1e-3f);
    ExpectNear(RigAt(), panned, 1e-3f);  // the pinch did not pan

    // Double taps: past the middle zooms fully in, then fully out again.
    w.RunFor(1);
    DoubleTap({540, 960});
    EXPECT_EQ(Zoom(), 4);
    DoubleTap({540, 960});
    EXPECT_EQ(Zoom(), 12);

    // The camera glides behind the rig at the zoom distance.
    w.RunFor(3);
    const CameraFollow& follow = *parts.follow;
    ExpectNear(follow.transform().position(),
               RigAt() + follow.PositionOffset - follow.transform().forward() * 12, 1e-2f);
}

// At every zoom a drag across the middle of the screen keeps the ground
// point that was under the finger under it, within a tenth of the drag.
TEST_F(FreeCameraSceneTest, TheGroundUnderTheFingerStaysUnderIt) {
    for (const float zoomOut : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(zoomOut);
        parts.follow->Zoom(zoomOut);
        w.RunFor(3);  // the camera settles at the new distance
        const engine::Vector2 from{420, 960};
        const engine::Vector2 to{from.x + 240, from.y};
        const Vector3 seen = DragAndSee(from, to);
        EXPECT_NEAR(seen.x, to.x, 0.1f * 240);
        EXPECT_NEAR(seen.y, to.y, 0.1f * 240);
    }
}

// A drag up or down the screen pans along the camera's forward direction
// flattened onto the ground and left at its shortened length, so a camera
// tilted down pans forwards more slowly than the ground moves under the
// finger: by cos(pitch) of the sideways rate, and the ground seen at the
// screen's middle then moves sin(pitch) cos(pitch) as far as the finger.
// The drag still goes the finger's way and never more than the finger.
TEST_F(FreeCameraSceneTest, AnUpwardDragPansForwardsAtTheTiltedRate) {
    const float pitch = parts.follow->Angles.x * 3.14159265f / 180;
    const float expected = std::sin(pitch) * std::cos(pitch);
    for (const float drag : {240.0f, -240.0f}) {
        SCOPED_TRACE(drag);
        const engine::Vector2 from{540, 960 - drag / 2};
        const engine::Vector2 to{from.x, from.y + drag};
        const Vector3 seen = DragAndSee(from, to);
        EXPECT_NEAR(seen.x, to.x, 1);
        EXPECT_NEAR((seen.y - from.y) / drag, expected, 0.1f * expected);
    }
}

// However far the player drags, fully zoomed out, the view never leaves
// the ground: every corner of the screen still looks at a tile.
TEST_F(FreeCameraSceneTest, TheViewNeverLeavesTheGround) {
    const engine::Vector2 drags[][2] = {{{100, 960}, {1000, 960}},
                                        {{1000, 960}, {100, 960}},
                                        {{540, 200}, {540, 1800}},
                                        {{540, 1800}, {540, 200}}};
    for (const auto& drag : drags) {
        for (int i = 0; i < 8; ++i) {
            const int f = w.FingerDown(drag[0]);
            w.MoveFingers({{f, drag[1]}}, 6);
            w.FingerUp(f);
            w.RunFor(0.5);
        }
        w.RunFor(3);
        const float sw = static_cast<float>(w.world.screen().width);
        const float sh = static_cast<float>(w.world.screen().height);
        for (const engine::Vector2 corner :
             {engine::Vector2{0, 0}, {sw - 1, 0}, {0, sh - 1}, {sw - 1, sh - 1}}) {
            SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y << " after " << drag[1].x
                                            << "," << drag[1].y);
            const Vector3 ground = GroundUnder(corner);
            EXPECT_LE(std::fabs(ground.x), kGroundHalf);
            EXPECT_LE(std::fabs(ground.z), kGroundHalf);
        }
    }
}

TEST_F(FreeCameraSceneTest, TheMouseWheelZoomsWithinTheRange) {
    w.world.input().Scroll(1);  // one notch up: in by a tenth of the fraction
    w.Frame();
    EXPECT_NEAR(Zoom(), 0.9f * 12, 1e-3f);
    for (int i = 0; i < 20; ++i) {
        w.world.input().Scroll(1);
        w.Frame();
    }
    EXPECT_EQ(Zoom(), 4);
    for (int i = 0; i < 20; ++i) {
        w.world.input().Scroll(-1);
        w.Frame();
    }
    EXPECT_EQ(Zoom(), 12);
}

// As on a phone, the pointer is the first finger now down: after a pinch,
// the finger left on the screen pans, whichever of the two was lifted.
TEST_F(FreeCameraSceneTest, TheFingerLeftAfterAPinchPans) {
    for (const bool liftTheFirst : {true, false}) {
        SCOPED_TRACE(liftTheFirst ? "first lifted" : "second lifted");
        const int b = w.FingerDown({300, 900});
        const int c = w.FingerDown({700, 900});
        w.MoveFingers({{b, {280, 900}}, {c, {720, 900}}}, 4);
        w.FingerUp(liftTheFirst ? b : c);
        const int left = liftTheFirst ? c : b;
        const engine::Vector2 at = w.fingers().PositionOf(left);
        const Vector3 before = RigAt();
        w.MoveFingers({{left, {at.x - 200, at.y}}}, 6);
        EXPECT_GT(RigAt().x, before.x + 1);  // dragging left moves the rig right
        w.FingerUp(left);
        w.RunFor(1);
    }
}

}  // namespace
