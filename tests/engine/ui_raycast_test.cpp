/*
 * Checks which UI element a screen point hits and which handlers then receive the pointer. Tests
 * build squares of known size around the canvas centre at {540, 960}, so each probe point can be
 * worked out by hand, and hits are compared by object name. Plain raycasts come first, covering
 * draw order, disabled elements and sorting between canvases; the last test sends a press through
 * the world and reads a journal written by a recording component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_raycast.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Vector2;
using Journal = std::vector<std::string>;

/// A centred element `size` pixels square, with an Image.
engine::Image& Square(engine::Object& parent, const char* name, float size,
                      Vector2 offset = {0, 0}) {
    auto& o = parent.CreateChild(name);
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->sizeDelta = {size, size};
    rt->SetAnchoredPosition(offset);
    return *o.AddComponent<engine::Image>();
}

// Turns a miss, which is a null graphic, into "none", so hits and misses compare the same way.
std::string TopName(engine::World& world, Vector2 at) {
    engine::Graphic* g = engine::UI::Raycast(world, at);
    return g ? g->object().name() : "none";
}

class UIRaycasts : public testing::Test {
  protected:
    testing_support::FixtureWorld w;
    engine::Object& canvasObject = w.world.CreateObject("canvas");
    engine::Canvas& canvas = engine::AddScreenCanvas(canvasObject);
};

TEST_F(UIRaycasts, TopmostIsTheLastDrawnRaycastTarget) {
    // Back covers x 240 to 840 and y 660 to 1260, child x 440 to 640, front x 690 to 790. At {540,
    // 1200} only back is left, since child ends at y 1060.
    engine::Image& back = Square(canvasObject, "back", 600);
    engine::Image& child = Square(back.object(), "child", 200);
    engine::Image& front = Square(canvasObject, "front", 100, {200, 0});
    const Vector2 centre{540, 960}, onFront{740, 960}, onBackOnly{540, 1200};

    EXPECT_EQ(TopName(w.world, centre), "child") << "children draw over their parent";
    EXPECT_EQ(TopName(w.world, onFront), "front") << "later siblings draw over earlier ones";
    EXPECT_EQ(TopName(w.world, onBackOnly), "back");
    EXPECT_EQ(TopName(w.world, {10, 10}), "none");
    EXPECT_FALSE(engine::UI::IsPointerOverUI(w.world, {10, 10}));

    child.raycastTarget = false;
    EXPECT_EQ(TopName(w.world, centre), "back") << "not a target: the one below is hit";
    front.SetEnabled(false);
    EXPECT_EQ(TopName(w.world, onFront), "back") << "a disabled image is neither drawn nor hit";
    back.object().SetActive(false);
    EXPECT_EQ(TopName(w.world, centre), "none") << "an inactive parent hides its children";

    back.object().SetActive(true);
    // Front is still disabled and child does not reach x 740, so back is the single hit although
    // its object was switched off and on again.
    const auto all = engine::UI::RaycastAll(w.world, onFront);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &back);
}

TEST_F(UIRaycasts, HigherSortingOrderCanvasIsOnTopAndTextCountsAsUI) {
    auto& overlayObject = w.world.CreateObject("overlay");
    engine::AddScreenCanvas(overlayObject).sortingOrder = 1;
    auto& label = overlayObject.CreateChild("label");
    label.AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
    label.AddComponent<engine::Text>()->text = "Level 1";
    // Created after the overlay, but the overlay sorts above it.
    auto& laterObject = w.world.CreateObject("later");
    engine::AddScreenCanvas(laterObject);
    // Covers x 40 to 1040, so both points below lie on it. The label reaches only 25 pixels from
    // the centre and wins just there.
    Square(laterObject, "cover", 1000);

    EXPECT_EQ(TopName(w.world, {540, 960}), "label");
    EXPECT_EQ(TopName(w.world, {540, 1200}), "cover");
    (void)canvas;
}

class UIRecorder : public engine::Component,
                   public engine::UIPointerDownHandler,
                   public engine::UIDragHandler,
                   public engine::UIPointerUpHandler {
  public:
    explicit UIRecorder(Journal& journal) : journal_(journal) {}
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
    void OnDrag(const engine::PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }

  private:
    // One entry holds the event, the x position, the x delta and the object under the pointer,
    // such as "drag 600 d60 card". Only x is noted, so the moves in the test run sideways.
    void Note(const char* what, const engine::PointerEvent& e) {
        journal_.push_back(
            std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)) + " d" +
            std::to_string(static_cast<int>(e.delta.x)) + " " + (e.hit ? e.hit->name() : "none"));
    }
    Journal& journal_;
};

TEST_F(UIRaycasts, PointerEventsGoToTheNearestHandlerAndFollowThePressOffIt) {
    // Card spans x 440 to 640 and picture 490 to 590. The press hits picture but is handled by
    // card above it; at 600 the pointer is over card itself, and at 940 over nothing, yet card
    // still gets the drag and the release.
    engine::Image& card = Square(canvasObject, "card", 200);
    Square(card.object(), "picture", 100);  // no handlers of its own
    Journal journal;
    card.object().AddComponent<UIRecorder>(journal);

    w.Press({540, 960});
    w.Frame();  // not moved: no drag
    w.MoveTo({600, 960});
    w.MoveTo({940, 960});
    w.Release();
    EXPECT_EQ(journal, (Journal{"down 540 d0 picture", "drag 600 d60 card", "drag 940 d340 none",
                                "up 940 d0 none"}));

    journal.clear();
    card.raycastTarget = false;
    // At y 1040 the point is below picture, which ends at 1010, and still on card, which ends at
    // 1060. With no target hit, the press has no owner and the drag reaches nobody.
    w.Drag({540, 1040}, {540, 1200}, 2);  // on the card only, which is no target now
    EXPECT_TRUE(journal.empty());
}

}  // namespace
