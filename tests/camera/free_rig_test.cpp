#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/camera/level_specific_properties.h"
#include "tests/camera/camera_fixture.h"
#include "tests/support/expect_near.h"

using engine::Vector2;
using engine::Vector3;
using testing_support::ExpectNear;

namespace camera_test {
namespace {

class FreeRigTest : public CameraTest {
  protected:
    FreeRigTest() { Begin(); }

    /// A pan from `from` to `to` as the camera manager hands it over.
    void Pan(Vector2 from, Vector2 to) {
        w.world.input().MovePointer(from);
        rig->MoveWithTouch(TouchPhase::Began);
        w.world.input().MovePointer(to);
        rig->MoveWithTouch(TouchPhase::Moved);
    }
    /// A pinch from `fromApart` to `toApart` pixels between the fingers.
    void Pinch(float fromApart, float toApart) {
        rig->InputInterpretor({100, 500}, {100 + fromApart, 500}, TouchPhase::Began);
        rig->InputInterpretor({100, 500}, {100 + toApart, 500}, TouchPhase::Moved);
    }
};

TEST_F(FreeRigTest, PanMovesTheSceneWithTheFingerScaledByZoomAndTilt) {
    // Zoom 0 of 20: 10 world units per screen width (1080 px). The camera
    // looks down at 45 degrees, so a vertical drag pans forward by cos 45.
    follow->Angles = {45, 0, 0};
    follow->SetOffsetAndAngle();
    Pan({500, 500}, {608, 716});
    ExpectNear(RigAt(), {-1, 0, -2 * 0.70710678f});
    EXPECT_EQ(rig->MoveFactor(), 10);

    // Halfway zoomed out with the saved bounds 2..6: factor 4.
    rig->CameraMoveRange = [] { return Vector2{2, 6}; };
    follow->SetZoomOutOffsetCurrent(10);
    rigObject->transform().SetPosition({});
    Pan({500, 500}, {770, 500});
    EXPECT_EQ(rig->MoveFactor(), 4);
    ExpectNear(RigAt(), {-1, 0, 0});
}

TEST_F(FreeRigTest, NoMovementTheSettingsPanelAndTheBoundsHoldTheRig) {
    Pan({500, 500}, {500, 500.000001f});
    ExpectNear(RigAt(), {0, 0, 0});

    // The bounds, once set, hold x to -0.5..0.5 and z to -1..1.
    rig->SetMoveBoundry(-0.5f, 0.5f, -1, 1);
    Pan({500, 500}, {1040, 500});
    ExpectNear(RigAt(), {-0.5f, 0, 0});

    // Settings open: no pan, but a pinch still zooms.
    adapter.ChangeGameState(GameStates::SETTINGS);
    EXPECT_TRUE(rig->IsSettingsPanelEnable);
    rigObject->transform().SetPosition({});
    Pan({500, 500}, {700, 500});
    ExpectNear(RigAt(), {0, 0, 0});
    follow->SetCameraZoomMinValue(0);
    Pinch(400, 592);
    EXPECT_NEAR(follow->ZoomOutOffsetCurrent(), 12, 1e-3f);
    adapter.ChangeGameState(GameStates::PLAYING);
    EXPECT_FALSE(rig->IsSettingsPanelEnable);
}

TEST_F(FreeRigTest, PinchStepsFromTheFractionOfTheDistance) {
    // A distance above the maximum: the gesture's first step starts from 1.
    follow->SetZoomOutOffsetCurrent(25);
    Pinch(400, 496);  // apart by 96 px: -0.2
    EXPECT_NEAR(follow->ZoomOutCurrentValue, 0.8f, 1e-5f);
    EXPECT_NEAR(follow->ZoomOutOffsetCurrent(), 16, 1e-4f);
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);

    // Together again past the top: fully out and the map view.
    rig->InputInterpretor({100, 500}, {100 + 304, 500}, TouchPhase::Moved);
    EXPECT_EQ(follow->ZoomOutCurrentValue, 1);
    EXPECT_EQ(follow->ZoomOutOffsetCurrent(), 20);
    EXPECT_TRUE(follow->IsAtTheZoomOutMapView);
}

TEST_F(FreeRigTest, PinchScalesTheMaximumWhereZoomInterpolatesTheRange) {
    follow->SetCameraZoomMinValue(5);
    const struct {
        float fraction, pinchDistance, zoomDistance;
    } cases[] = {{0.1f, 5, 6.5f}, {0.5f, 10, 12.5f}, {1, 20, 20}, {-1, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        follow->ZoomPinch(c.fraction);
        EXPECT_NEAR(follow->ZoomOutOffsetCurrent(), c.pinchDistance, 1e-4f);
        follow->Zoom(c.fraction);
        EXPECT_NEAR(follow->ZoomOutOffsetCurrent(), c.zoomDistance, 1e-4f);
    }
}

TEST_F(FreeRigTest, DoubleTapTogglesAroundTheMiddle) {
    follow->SetCameraZoomMinValue(4);
    const struct {
        float fraction, afterFraction, afterDistance;
    } cases[] = {{0, 1, 20}, {0.5f, 1, 20}, {0.51f, 0, 4}, {1, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        follow->ZoomOutCurrentValue = c.fraction;
        rig->ZoomFull({});
        EXPECT_EQ(follow->ZoomOutCurrentValue, c.afterFraction);
        EXPECT_EQ(follow->ZoomOutOffsetCurrent(), c.afterDistance);
        EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
    }
}

TEST_F(FreeRigTest, DoubleTapInMapViewFliesOverTheTileUnderThePointer) {
    // The camera looks straight down from 10 above the origin.
    follow->Angles = {90, 0, 0};
    follow->SetOffsetAndAngle();
    follow->transform().SetLocalPosition({0, 10, 0});
    follow->PositionOffset = {1, 0, -2};
    engine::Object& tile = w.world.CreateObject("Tile");
    tile.transform().SetPosition({3, 0, 4});
    tile.AddComponent<engine::BoxCollider>();
    rigObject->transform().SetPosition({0, 0.5f, 0});
    w.Frame();
    const auto* camera = follow->object().GetComponent<engine::Camera>();

    // On empty ground: zoomed in, out of the map view, the rig stays.
    follow->ZoomOutToMapView();
    w.world.input().MovePointer({540, 960});
    rig->ZoomFull({});
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
    EXPECT_EQ(follow->ZoomOutCurrentValue, 0);
    ExpectNear(RigAt(), {0, 0.5f, 0});

    // On the tile: over the tile's own position plus the offset's x and z.
    follow->ZoomOutToMapView();
    const Vector3 onTile = camera->WorldToScreenPoint({3.2f, 0.1f, 4.3f});
    w.world.input().MovePointer({onTile.x, onTile.y});
    rig->ZoomFull({});
    ExpectNear(RigAt(), {4, 0.5f, 2});
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
}

TEST_F(FreeRigTest, FollowStepGlidesBehindTheTargetByAFixedFactorPerStep) {
    engine::Object& target = w.world.CreateObject("Target");
    target.transform().SetPosition({0, 0, 10});
    follow->Target = &target;
    follow->PositionOffset = {0, 8, 0};
    follow->SetZoomOutOffsetCurrent(4);
    follow->Speed = 0.5f;
    follow->transform().SetLocalPosition({});
    // Looking along +z (angles 0): the goal is (0, 8, 6); each step halves the way.
    for (int i = 0; i < 3; ++i) follow->SetOffsetAndAngle();
    ExpectNear(follow->transform().position(), Vector3{0, 8, 6} * 0.875f);
    follow->SetOffsetAndAngleFromEditor();
    ExpectNear(follow->transform().position(), {0, 8, 6});

    follow->Speed = 3;  // used clamped to 1: there in one step
    target.transform().SetPosition({2, 0, 10});
    follow->SetOffsetAndAngle();
    ExpectNear(follow->transform().position(), {2, 8, 6});
}

TEST_F(FreeRigTest, ALevelSetsItsZoomRangeOnlyForTheFreeCamera) {
    const LevelSpecificPropertiesScriptable range{5, 30};
    for (auto type :
         {CameraManager::CameraTypes::TARGET_CAMERA, CameraManager::CameraTypes::FREE_CAMERA}) {
        manager->CameraType = type;
        engine::World::Build build(w.world);
        auto* level = w.world.CreateObject("Level").AddComponent<LevelSpecificProperties>();
        level->Properties = &range;
    }
    // Only the second level (free camera) took: fully out in 5..30.
    EXPECT_EQ(follow->ZoomMinValue(), 5);
    EXPECT_EQ(follow->ZoomMaxValue(), 30);
    EXPECT_EQ(follow->ZoomOutOffsetCurrent(), 30);
    EXPECT_EQ(follow->ZoomOutCurrentValue, 1);
}

}  // namespace
}  // namespace camera_test
