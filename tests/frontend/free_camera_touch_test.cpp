#include <gtest/gtest.h>

#include "app/frontend/pointer_feed.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "scenes/free_camera_scene.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

namespace {

using frontend::PointerFeed;

/// The free camera scene fed the way the window feeds it: finger events with
/// the window system's ids, handed over once per frame by the pointer feed.
class FreeCameraTouchTest : public ::testing::Test {
  protected:
    FreeCameraTouchTest() {
        w.world.RegisterScene(
            scenes::kFreeCameraSceneBuildIndex, scenes::kFreeCameraSceneName,
            [this](engine::Scene& s) { parts = scenes::BuildFreeCameraScene(s); });
        w.world.LoadSceneNow(scenes::kFreeCameraSceneBuildIndex);
        feed.SetScreen(w.world.screen());
        Frames(60);
    }
    ~FreeCameraTouchTest() override { CameraManager::OnCameraStateChange.Clear(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            feed.Apply(w.world.input());
            w.Frame();
        }
    }
    /// Moves window fingers in `frames` even steps, one frame each.
    void Slide(PointerFeed::FingerId id, engine::Vector2 from, engine::Vector2 to, int frames,
               PointerFeed::FingerId other = 0, engine::Vector2 otherFrom = {},
               engine::Vector2 otherTo = {}) {
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            feed.FingerMove(id, from + (to - from) * t);
            if (other) feed.FingerMove(other, otherFrom + (otherTo - otherFrom) * t);
            Frames(1);
        }
    }

    testing_support::FixtureWorld w;
    PointerFeed feed;
    scenes::FreeCameraSceneObjects parts;
};

TEST_F(FreeCameraTouchTest, OneWindowFingerPansAndASecondOnePinches) {
    feed.FingerDown(7001, {400, 900});
    Frames(1);
    Slide(7001, {400, 900}, {616, 900}, 6);
    feed.FingerUp(7001, {616, 900});
    Frames(60);
    // 216 px of the 1080 px width at the rig's pan speed, the scene following.
    const float panned = -216 * parts.rig->MoveFactor() / 1080;
    testing_support::ExpectNear(parts.rig->transform().position(), {panned, 0, 0}, 1e-3f);

    feed.FingerDown(7001, {300, 900});
    Frames(1);
    feed.FingerDown(7002, {700, 900});
    Frames(1);
    Slide(7001, {300, 900}, {204, 900}, 8, 7002, {700, 900}, {796, 900});
    feed.FingerUp(7002, {796, 900});
    feed.FingerUp(7001, {204, 900});
    Frames(2);
    EXPECT_NEAR(parts.follow->ZoomOutOffsetCurrent(), 0.6f * 12, 1e-3f);
    testing_support::ExpectNear(parts.rig->transform().position(), {panned, 0, 0}, 1e-3f);
}

// Lifting the first finger of a pinch leaves the second one panning.
TEST_F(FreeCameraTouchTest, TheSecondFingerPansOnceTheFirstIsLifted) {
    feed.FingerDown(7001, {300, 900});
    Frames(1);
    feed.FingerDown(7002, {700, 900});
    Frames(1);
    Slide(7001, {300, 900}, {280, 900}, 3, 7002, {700, 900}, {720, 900});
    feed.FingerUp(7001, {280, 900});
    Frames(1);
    const float before = parts.rig->transform().position().x;
    Slide(7002, {720, 900}, {520, 900}, 6);
    EXPECT_GT(parts.rig->transform().position().x, before + 1);
    feed.FingerUp(7002, {520, 900});
    Frames(2);
}

}  // namespace
