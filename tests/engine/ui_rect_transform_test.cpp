#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Rect;
using engine::Vector2;

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

class RectTransforms : public testing::Test {
  protected:
    engine::RectTransform& Element(engine::Object& parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition) {
        auto* rt = parent.CreateChild("element").AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = sizeDelta;
        rt->SetAnchoredPosition(anchoredPosition);
        return *rt;
    }

    testing_support::FixtureWorld w;  // screen 1080 x 1920
    engine::Object& root = w.world.CreateObject("canvas");
    engine::Canvas& canvas = engine::AddScreenCanvas(root);
};

TEST_F(RectTransforms, TheCanvasCoversTheScreen) {
    ExpectRect(root.GetComponent<engine::RectTransform>()->rect(), {-540, -960, 1080, 1920},
               "canvas");
    EXPECT_EQ(root.transform().position(), engine::Vector3(540, 960, 0));
    w.world.screen() = {720, 1280};
    w.Frame();
    ExpectRect(root.GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 720, 1280},
               "refitted in the frame after the screen changed");
    EXPECT_TRUE(canvas.isRootCanvas());
}

TEST_F(RectTransforms, AnchorsPivotSizeAndPositionLayOutTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;    // local, from the pivot
        Rect screen;  // pixels
    } cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {490, 935, 100, 50}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {-540, -960, 1080, 1920},
         {0, 0, 1080, 1920}},
        {"full width less 70, 300 high, centred",
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {-70, 300},
         {0, 0},
         {-505, -150, 1010, 300},
         {35, 810, 1010, 300}},
        {"lower left corner, pivot there",
         {0, 0},
         {0, 0},
         {0, 0},
         {200, 100},
         {10, 20},
         {0, 0, 200, 100},
         {10, 20, 200, 100}},
        {"upper right corner, inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {200, 100},
         {-10, -20},
         {-200, -100, 200, 100},
         {870, 1800, 200, 100}},
    };
    for (const Case& c : cases) {
        auto& rt =
            Element(root, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectRect(rt.rect(), c.rect, c.what);
        ExpectRect(rt.screenRect(), c.screen, c.what);
        EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition) << c.what;
        // The pivot's world x, y are its pixels.
        const Vector2 pivotPixel{c.screen.x + c.pivot.x * c.screen.width,
                                 c.screen.y + c.pivot.y * c.screen.height};
        EXPECT_EQ(Vector2(rt.transform().position()), pivotPixel) << c.what;
    }
}

TEST_F(RectTransforms, NestedElementsStretchInsideTheirParent) {
    auto& panel = Element(root, {0, .5f}, {1, .5f}, {.5f, .5f}, {-70, 300}, {0, 0});
    auto& inner = Element(panel.object(), {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0});
    ExpectRect(inner.screenRect(), {45, 820, 990, 280}, "inset by 10 on each side");
}

TEST_F(RectTransforms, ContainsScreenPointFollowsRotationAndScale) {
    auto& rt = Element(root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0});
    struct Case {
        float zDegrees;
        float scale;
        Vector2 point;
        bool inside;
    } cases[] = {
        {0, 1, {540, 960}, true},   {0, 1, {440, 910}, true},    // lower left edge is in
        {0, 1, {640, 960}, false},  {0, 1, {540, 1011}, false},  // upper right edge is out
        {90, 1, {540, 1050}, true}, {90, 1, {630, 960}, false},  // now 100 wide, 200 high
        {0, 2, {730, 960}, true},   {0, 2, {540, 1061}, false},
    };
    for (const Case& c : cases) {
        rt.transform().SetLocalEulerAngles({0, 0, c.zDegrees});
        rt.transform().SetLocalScale({c.scale, c.scale, 1});
        EXPECT_EQ(rt.ContainsScreenPoint(c.point), c.inside)
            << c.zDegrees << " deg, scale " << c.scale << ", (" << c.point.x << ", " << c.point.y
            << ")";
    }
    rt.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(rt.ContainsScreenPoint({540, 960})) << "seen edge on";
}

}  // namespace

namespace {

// A phone turned or a window resized: the elements below a canvas keep
// their place relative to their anchors, however deep they sit.
TEST_F(RectTransforms, ElementsKeepTheirAnchoredPlacesWhenTheScreenChanges) {
    engine::RectTransform& corner =
        Element(root, {1, 1}, {1, 1}, {0.5f, 0.5f}, {300, 100}, {-170, -60});  // top right
    engine::RectTransform& centre =
        Element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, -140});
    engine::RectTransform& strip = Element(root, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 120}, {0, 30});
    // Inside the strip, anchored to its right end.
    engine::RectTransform& tip =
        Element(strip.object(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {80, 80}, {-10, 0});
    // A screen switched off meanwhile catches up when it shows again.
    engine::Object& hidden = w.world.CreateObject("hidden");
    engine::AddScreenCanvas(hidden);
    engine::RectTransform& bottomLeft =
        Element(hidden, {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {110, 110});
    hidden.SetActive(false);

    w.world.screen() = {1440, 2520};
    w.Frame();
    hidden.SetActive(true);
    w.Frame();
    ExpectRect(corner.screenRect(), {1440 - 320, 2520 - 110, 300, 100}, "top right");
    ExpectRect(centre.screenRect(), {620, 1260 - 240, 200, 200}, "centre");
    ExpectRect(strip.screenRect(), {20, 30, 1400, 120}, "stretched along the bottom");
    ExpectRect(tip.screenRect(), {1440 - 20 - 10 - 80, 30 + 20, 80, 80}, "inside the strip");
    ExpectRect(bottomLeft.screenRect(), {35, 35, 150, 150}, "shown again");
    // And back: the same places as at the start.
    w.world.screen() = {1080, 1920};
    w.Frame();
    ExpectRect(corner.screenRect(), {1080 - 320, 1920 - 110, 300, 100}, "top right again");
    EXPECT_FLOAT_EQ(centre.anchoredPosition().y, -140);
}

TEST_F(RectTransforms, ASafeAreaCanvasKeepsItsElementsClearOfTheInsets) {
    engine::Object& safeRoot = w.world.CreateObject("safe");
    engine::Canvas& safe = engine::AddScreenCanvas(safeRoot);
    safe.fitSafeArea = true;
    engine::RectTransform& top = Element(safeRoot, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 100}, {});
    engine::RectTransform& bottom =
        Element(safeRoot, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {400, 100}, {});
    engine::Screen notched{1080, 2340};
    notched.safeTop = 130;
    notched.safeBottom = 90;
    notched.safeLeft = 10;
    w.world.screen() = notched;
    w.Frame();
    ExpectRect(safeRoot.GetComponent<engine::RectTransform>()->screenRect(),
               {10, 90, 1070, 2340 - 220}, "the safe area");
    EXPECT_FLOAT_EQ(top.screenRect().max().y, 2340 - 130);
    EXPECT_FLOAT_EQ(bottom.screenRect().y, 90);
    // The plain canvas still covers the whole screen.
    ExpectRect(root.GetComponent<engine::RectTransform>()->screenRect(), {0, 0, 1080, 2340},
               "whole screen");
}

}  // namespace
