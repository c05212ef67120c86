#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Screen 1080 x 1920, vertical field of view 60 degrees: at depth d the
// frustum is d * tan(30) = 0.57735 d high each way and 0.5625 times that wide.
constexpr float kHalfH10 = 5.7735027f;  // half height at depth 10
constexpr float kHalfW10 = 3.2475953f;  // half width at depth 10

class Cameras : public testing::Test {
  protected:
    testing_support::FixtureWorld w;
    engine::Object& eye = w.world.CreateObject("eye");
    engine::Camera& camera = *eye.AddComponent<engine::Camera>();
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(Cameras, ProjectsWorldPointsToPixelsAndBack) {
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"forward axis -> centre", {}, {}, {0, 0, 10}, {540, 960, 10}},
        {"left edge of the frustum -> x 0", {}, {}, {-kHalfW10, 0, 10}, {0, 960, 10}},
        {"top edge -> y = height", {}, {}, {0, kHalfH10, 10}, {540, 1920, 10}},
        {"lower right corner", {}, {}, {kHalfW10, -kHalfH10, 10}, {1080, 0, 10}},
        {"off axis, nearer", {}, {}, {1, 2, 5}, {872.554f, 1625.108f, 5}},
        {"camera turned to +x: forward", {0, 0, -10}, {0, 90, 0}, {5, 0, -10}, {540, 960, 5}},
        {"camera turned to +x: its right is -z",
         {0, 0, -10},
         {0, 90, 0},
         {5, 0, -11},
         {872.554f, 960, 5}},
        {"camera looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {540, 960, 10}},
    };
    for (const Case& c : cases) {
        eye.transform().SetPosition(c.cameraPosition);
        eye.transform().SetEulerAngles(c.cameraEuler);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 0.01f, c.what);
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-4f, c.what);
    }
}

TEST_F(Cameras, RaysStartOnTheNearPlaneThroughThePixel) {
    eye.transform().SetPosition({0, 1, 0});
    camera.nearClipPlane = 0.5f;
    struct Case {
        Vector2 pixel;
        Vector3 pointAtDepth10;  // where the ray has gone 10 units forward
    } cases[] = {
        {{540, 960}, {0, 1, 10}},
        {{0, 960}, {-kHalfW10, 1, 10}},
        {{1080, 1920}, {kHalfW10, 1 + kHalfH10, 10}},
    };
    for (const Case& c : cases) {
        const engine::Ray ray = camera.ScreenPointToRay(c.pixel);
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(ray.origin.z, 0.5f, 1e-5f) << "on the near plane";
        const float along = (10 - ray.origin.z) / ray.direction.z;
        ExpectNear(ray.origin + ray.direction * along, c.pointAtDepth10, 1e-4f,
                   "through the pixel");
    }
}

TEST_F(Cameras, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::Main(w.world), nullptr) << "untagged";

    auto& second = w.world.CreateObject("second");
    second.tag = "MainCamera";
    auto* secondCamera = second.AddComponent<engine::Camera>();
    eye.tag = "MainCamera";
    EXPECT_EQ(engine::Camera::Main(w.world), &camera);

    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(w.world), secondCamera);
    second.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(w.world), nullptr);
}

}  // namespace

namespace {

// With the field of view tied to a screen height, a taller or wider screen
// sees the same things at the same pixels from its centre, and more around.
TEST_F(Cameras, AFieldOfViewHeightKeepsTheViewsScaleOnAnyScreen) {
    camera.fieldOfViewHeight = 1920;
    const Vector3 point{1, -2, 10};
    const Vector3 onLayout = camera.WorldToScreenPoint(point);
    for (const engine::Screen& screen : {engine::Screen{1080, 2520}, engine::Screen{1440, 1920}}) {
        w.world.screen() = screen;
        const Vector3 p = camera.WorldToScreenPoint(point);
        EXPECT_NEAR(p.x - screen.width / 2.0f, onLayout.x - 540, 1e-3f) << screen.width;
        EXPECT_NEAR(p.y - screen.height / 2.0f, onLayout.y - 960, 1e-3f) << screen.height;
        ExpectNear(camera.ScreenToWorldPoint(p), point, 1e-4f, "and back");
    }
    // Without it the field of view spans whatever height the screen has.
    camera.fieldOfViewHeight = 0;
    w.world.screen() = {1080, 2520};
    EXPECT_NEAR(camera.WorldToScreenPoint({0, kHalfH10, 10}).y, 2520, 1e-2f);
}

}  // namespace
