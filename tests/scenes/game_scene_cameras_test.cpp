#include <gtest/gtest.h>

#include <vector>

#include "game/camera/base_camera_state.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/target_camera_controller.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/expect_near.h"

using testing_support::ExpectNear;

namespace scene_test {
namespace {

class GameSceneCameraTest : public GameSceneTest {
  protected:
    engine::Vector3 ViewAt() const { return game.camera->transform().position(); }
    engine::Vector3 ViewForward() const { return game.camera->transform().forward(); }
};

TEST_F(GameSceneCameraTest, AReleaseAnywhereOnTheMainMenuStartsTheGameOnce) {
    Start();
    w.Press({540, 1300});
    w.MoveTo({700, 1250}, 4);
    EXPECT_EQ(State(), GameStates::MAIN_MENU);
    w.Release();
    EXPECT_EQ(State(), GameStates::CATEGORY);
    EXPECT_EQ(trail, (std::vector<GameStates>{GameStates::MAIN_MENU, GameStates::CATEGORY}));
}

TEST_F(GameSceneCameraTest, NoSwipeOrPinchMovesTheView) {
    Start();
    ASSERT_TRUE(game.cameras);
    EXPECT_EQ(game.cameras->CameraType, CameraManager::CameraTypes::TARGET_CAMERA);
    PlayToLevel();
    w.RunFor(8.5);  // the first play's tutorial, then the top card is touchable
    EXPECT_EQ(game.cameras->GetCameraState(), Running);
    const engine::Vector3 at = ViewAt(), forward = ViewForward();
    // The free rig stays in the scene unused: it must not drift either.
    const auto* freeRig = w.world.FindComponent<CameraParentController>();
    ASSERT_NE(freeRig, nullptr);
    const engine::Vector3 rigAt = freeRig->transform().position();

    // A card dragged slowly, held still, then let go.
    Swipeable* card = TouchableCard();
    ASSERT_NE(card, nullptr);
    const engine::Vector2 from = OnScreen(*card);
    w.Press(from);
    for (int i = 1; i <= 20; ++i) {
        w.MoveTo({from.x + 15.0f * static_cast<float>(i), from.y});
        ExpectNear(ViewAt(), at);
    }
    w.Frames(10);
    w.Release();
    w.RunFor(1);
    EXPECT_EQ(CountSwipes(), 1);

    // Two fingers pinching and a double tap on the stage.
    const int a = w.FingerDown({300, 1400});
    const int b = w.FingerDown({780, 1400});
    w.MoveFingers({{a, {450, 1400}}, {b, {630, 1400}}}, 10);
    w.FingerUp(b);
    w.FingerUp(a);
    w.Tap({540, 1400});
    w.Tap({540, 1400});
    w.Frames(5);
    ExpectNear(ViewAt(), at);
    ExpectNear(ViewForward(), forward);
    ExpectNear(freeRig->transform().position(), rigAt);
}

TEST_F(GameSceneCameraTest, TheTargetCameraEasesToItsBehavioursOffset) {
    Start();
    auto* driver = w.world.FindComponent<TargetCameraController>();
    ASSERT_NE(driver, nullptr);
    BaseCameraState* running = driver->BehaviourFor(Running);
    ASSERT_NE(running, nullptr);
    for (CameraState s : {MainMenu, FinalMomentum, Complete, Fail})
        EXPECT_EQ(driver->BehaviourFor(s), running);

    // What the camera settings do: move the pivot's offset. The camera eases
    // there (four per second) and holds the viewpoint's rotation.
    const engine::Vector3 at = ViewAt(), forward = ViewForward();
    running->SetPosOffset({0, 0, -1});
    w.RunFor(3);
    const engine::Transform& rig = driver->transform();
    ExpectNear(ViewAt(), at + rig.rotation() * engine::Vector3{0, 0, -1}, 1e-3f);
    ExpectNear(ViewForward(), forward, 1e-4f);
    running->SetPosOffset({});
}

}  // namespace
}  // namespace scene_test
