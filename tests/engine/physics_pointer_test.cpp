#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer_handler.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/fixture_world.h"

namespace {

using Journal = std::vector<std::string>;

class PressRecorder : public engine::Component, public engine::PointerHandler {
  public:
    explicit PressRecorder(Journal& journal) : journal_(journal) {}
    void OnPointerPress(const engine::PointerEvent& e) override { Note("press", e); }
    void OnPointerDrag(const engine::PointerEvent& e) override { Note("drag", e); }
    void OnPointerRelease(const engine::PointerEvent& e) override { Note("release", e); }
    std::vector<engine::PointerEvent> events;

  private:
    void Note(const char* what, const engine::PointerEvent& e) {
        journal_.push_back(what);
        events.push_back(e);
    }
    Journal& journal_;
};

// A card 2 x 2 units at the origin, seen by the main camera from 10 units
// back: the screen centre is on it, x 100 is 2.6 units to its left.
class ColliderPointer : public testing::Test {
  protected:
    ColliderPointer() {
        auto& eye = w.world.CreateObject("eye");
        eye.tag = engine::Camera::kMainCameraTag;
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<engine::Camera>();
        card.AddComponent<engine::BoxCollider>()->size = {2, 2, 0.2f};
        card.AddComponent<PressRecorder>(journal);
    }

    static constexpr engine::Vector2 kOnCard{540, 960};
    static constexpr engine::Vector2 kOffCard{100, 960};

    testing_support::FixtureWorld w;
    engine::Object& card = w.world.CreateObject("card");
    Journal journal;
};

TEST_F(ColliderPointer, DragFollowsThePressOffTheColliderAndReleaseArrivesAnywhere) {
    w.Press(kOnCard);
    w.Frame();  // held still: still a drag
    card.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    w.MoveTo(kOffCard, 2);
    w.Release();
    w.Frames(2);
    EXPECT_EQ(journal, (Journal{"press", "drag", "drag", "drag", "release"}));
}

// Each call carries the pointer's event: where, which phase, when, and how
// far from the last one and from the press.
TEST_F(ColliderPointer, HandlersReceiveThePointersEvents) {
    w.Press(kOnCard);
    w.Frame();
    w.MoveTo({600, 960}, 1);
    w.Release();
    const auto& e = card.GetComponent<PressRecorder>()->events;
    ASSERT_EQ(e.size(), 4u);
    using P = engine::TouchPhase;
    const P phases[] = {P::Began, P::Stationary, P::Moved, P::Ended};
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].phase, phases[i]);
        EXPECT_EQ(e[i].id, 0);
        EXPECT_EQ(e[i].pressPosition, kOnCard);
        EXPECT_EQ(e[i].hit, nullptr);
        if (i > 0) {
            EXPECT_GT(e[i].time, e[i - 1].time);
        }
    }
    EXPECT_EQ(e[2].position, (engine::Vector2{600, 960}));
    EXPECT_EQ(e[2].delta, (engine::Vector2{60, 0}));
    EXPECT_EQ(e[3].delta, (engine::Vector2{}));
}

TEST_F(ColliderPointer, APressThatMissesDeliversNothingEvenWhenDraggedOnto) {
    w.Press(kOffCard);
    w.MoveTo(kOnCard, 2);
    w.Release();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ColliderPointer, IgnoreRaycastLayerAndDisabledCollidersCannotBePressed) {
    card.layer = engine::Physics::kIgnoreRaycastLayer;
    w.Tap(kOnCard);
    card.layer = 0;
    card.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    w.Tap(kOnCard);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ColliderPointer, ADestroyedTargetGetsNothingMore) {
    w.Press(kOnCard);
    w.world.Destroy(card);
    w.Frame();  // still alive during this frame's input step
    w.Release();
    EXPECT_EQ(journal, (Journal{"press", "drag"}));
}

TEST_F(ColliderPointer, PressAndReleaseInOneFrameStillRelease) {
    w.world.input().PressPointer(kOnCard);
    w.world.input().ReleasePointer(kOnCard);
    w.Frame();
    EXPECT_EQ(journal, (Journal{"press", "release"}));
}

// A press on a raycast-target UI element over the card is the UI's alone: the
// card gets nothing for it, not even when the drag leaves the UI. Hidden or
// non-target UI takes nothing.
TEST_F(ColliderPointer, APressOnTheUIOverTheCardNeverReachesTheCard) {
    engine::Object& canvas = w.world.CreateObject("canvas");
    engine::AddScreenCanvas(canvas);
    engine::Object& panel = canvas.CreateChild("panel");
    panel.AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    auto* image = panel.AddComponent<engine::Image>();
    w.Press(kOnCard);
    w.MoveTo({kOnCard.x + 300, kOnCard.y}, 3);
    w.Release();
    EXPECT_TRUE(journal.empty());

    image->raycastTarget = false;
    w.Tap(kOnCard);
    image->raycastTarget = true;
    panel.SetActive(false);
    w.Tap(kOnCard);
    EXPECT_EQ(journal, (Journal{"press", "release", "press", "release"}));
}

}  // namespace
