#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/quiz/swipeable_ui.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

// A flat card in the middle of a 1080 x 1920 screen canvas.
class FlatCard : public QuizTest {
  protected:
    FlatCard() {
        {
            engine::World::Build build(w.world);
            auto& canvas = w.world.CreateObject("Canvas");
            engine::AddScreenCanvas(canvas);
            auto& object = canvas.CreateChild("Card");
            object.AddComponent<engine::RectTransform>()->sizeDelta = {400, 600};
            image = object.AddComponent<engine::Image>();
            card = object.AddComponent<SwipeableUI>();
        }
        w.Frame();
        swipes.Listen();
    }
    float TiltZ() const { return std::remainder(card->transform().eulerAngles().z, 360.0f); }

    static constexpr engine::Vector2 kCentre{540, 960};

    SwipeLog swipes;
    engine::Image* image = nullptr;
    SwipeableUI* card = nullptr;
};

struct FlatRelease {
    float dx;
    bool accepted;
};

class FlatCardRelease : public FlatCard, public testing::WithParamInterface<FlatRelease> {};

// A quarter of half the width (135 of 540 pixels) is an answer; 134 is not.
TEST_P(FlatCardRelease, AcceptsFromAQuarterOfHalfTheWidth) {
    const FlatRelease c = GetParam();
    card->SetAnswer(true);
    w.Drag(kCentre, {kCentre.x + c.dx, kCentre.y}, 4);
    EXPECT_FALSE(image->raycastTarget);
    w.RunFor(0.55);
    if (c.accepted) {
        EXPECT_EQ(swipes.answers, std::vector<bool>{c.dx > 0});
        EXPECT_EQ(card->transform().position().x, c.dx > 0 ? 2160.0f : -1080.0f);
        EXPECT_NEAR(TiltZ(), c.dx > 0 ? -25 : 25, 1e-3f);
        EXPECT_FALSE(image->raycastTarget);
    } else {
        EXPECT_TRUE(swipes.answers.empty());
        EXPECT_EQ(card->transform().position(), (engine::Vector3{540, 960, 0}));
        EXPECT_NEAR(TiltZ(), 0, 1e-3f);
        EXPECT_TRUE(image->raycastTarget);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, FlatCardRelease,
                         testing::Values(FlatRelease{135, true}, FlatRelease{134, false},
                                         FlatRelease{-135, true}, FlatRelease{-134, false},
                                         FlatRelease{0, false}));

TEST_F(FlatCard, TiltsUpToTwentyDegreesAtHalfTheWidth) {
    w.Press(kCentre);
    struct Case {
        float x;
        float tilt;
    };
    const Case cases[] = {{540 + 270, -10},
                          {540 + 540, -20},
                          {540 + 540 + 200, -20},
                          {540 - 270, 10},
                          {540 - 600, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        w.MoveTo({c.x, kCentre.y}, 1);
        EXPECT_NEAR(TiltZ(), c.tilt, 1e-3f);
        EXPECT_EQ(card->transform().position().x, c.x);
    }
    w.Release();
}

TEST_F(FlatCard, AnswerAndSideGiveIsCorrect) {
    struct Case {
        bool answer;
        float dx;
        bool isCorrect;
    };
    const Case cases[] = {
        {true, 300, true}, {true, -300, false}, {false, -300, true}, {false, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.dx);
        swipes.answers.clear();
        card->transform().SetPosition({540, 960, 0});
        card->SetRaycastTarget(true);
        card->SetAnswer(c.answer);
        w.Drag(kCentre, {kCentre.x + c.dx, kCentre.y}, 3);
        EXPECT_EQ(swipes.answers, std::vector<bool>{c.isCorrect});
        w.RunFor(0.6);
    }
}

TEST_F(FlatCard, SideIsWhereTheCardIsNotTheLastMovement) {
    card->SetAnswer(true);
    w.Press(kCentre);
    w.MoveTo({kCentre.x + 400, kCentre.y}, 2);
    w.MoveTo({kCentre.x + 200, kCentre.y}, 2);  // moving left, still right of centre
    w.Release();
    EXPECT_EQ(swipes.answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace quiz_test
