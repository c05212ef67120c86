#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "game/util/utility.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

using testing_support::ExpectNear;

// An 800 x 600 canvas with a bar stretched across it less a 20 / 10 border.
class Rects : public testing::Test {
  protected:
    Rects() {
        canvas->sizeDelta = {800, 600};
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 1};
        bar->sizeDelta = {-40, -20};
    }

    RectTransform* Add(engine::Object& o) { return o.AddComponent<RectTransform>(); }

    testing_support::FixtureWorld w;
    engine::Object& canvasObject = w.world.CreateObject("canvas");
    RectTransform* canvas = Add(canvasObject);
    engine::Object& barObject = canvasObject.CreateChild("bar");
    RectTransform* bar = Add(barObject);
};

TEST_F(Rects, SizeFollowsParentAndAnchors) {
    EXPECT_FLOAT_EQ(canvas->rect().width, 800);
    EXPECT_FLOAT_EQ(canvas->rect().height, 600);
    EXPECT_FLOAT_EQ(bar->rect().width, 760);
    EXPECT_FLOAT_EQ(bar->rect().height, 580);

    // Half the bar's width, fixed height; the corner sits off the pivot.
    RectTransform* fill = Add(barObject.CreateChild("fill"));
    fill->anchorMin = {0, 0.5f};
    fill->anchorMax = {0.5f, 0.5f};
    fill->sizeDelta = {10, 30};
    fill->pivot = {0, 1};
    const engine::Rect r = fill->rect();
    EXPECT_FLOAT_EQ(r.width, 390);
    EXPECT_FLOAT_EQ(r.height, 30);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, -30);

    // A parent without a RectTransform makes a root.
    RectTransform* loose = Add(w.world.CreateObject("plain").CreateChild("loose"));
    loose->sizeDelta = {12, 34};
    loose->anchorMax = {1, 1};
    EXPECT_FLOAT_EQ(loose->rect().width, 12);
    EXPECT_FLOAT_EQ(loose->rect().height, 34);
}

TEST_F(Rects, AnchoredPositionIsMeasuredFromTheAnchors) {
    RectTransform* badge = Add(canvasObject.CreateChild("badge"));
    badge->anchorMin = badge->anchorMax = {1, 1};  // top right of the canvas
    badge->transform().SetLocalPosition({0, 0, 7});
    badge->SetAnchoredPosition({-10, -5});
    ExpectNear(badge->transform().localPosition(), {390, 295, 7});
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, -10);
    EXPECT_FLOAT_EQ(badge->anchoredPosition().y, -5);

    // Stretched anchors with a lower-left pivot start at the lower left.
    bar->pivot = {0, 0};
    bar->SetAnchoredPosition({0, 0});
    ExpectNear(bar->transform().localPosition(), {-400, -300, 0});
}

TEST_F(Rects, FollowAnchoredPositionPinsMarkerToFilledEnd) {
    RectTransform* marker = Add(barObject.CreateChild("marker"));
    const struct {
        Utility::Axis axis;
        Vector3 expected;
    } cases[] = {
        {Utility::Axis::X, {0.5f * 760 - 10, 7, 0}},
        {Utility::Axis::Y, {3, 0.5f * 580 - 10, 0}},
        {Utility::Axis::Z, {3, 7, 9}},
        {static_cast<Utility::Axis>(5), {3, 7, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        marker->transform().SetLocalPosition({3, 7, 9});
        Utility::FollowAnchoredPosition(*marker, 0.5f, *bar, 10, c.axis);
        ExpectNear(marker->transform().localPosition(), c.expected);
    }
}

}  // namespace
