#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/color.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

// One card 10 units in front of the main camera, on a 1080 x 1920 screen:
// the screen centre is on the card and 154 pixels (the release threshold)
// are about 0.93 world units at that depth. The deck manager holds the two
// answer labels, each with one image.
class SwipeCard : public QuizTest {
  protected:
    SwipeCard() {
        {
            engine::World::Build build(w.world);
            auto& deckObject = w.world.CreateObject("SwipeManager");
            yesText = &w.world.CreateObject("Yes");
            noText = &w.world.CreateObject("No");
            yesImage = yesText->AddComponent<engine::Image>();
            noImage = noText->AddComponent<engine::Image>();
            deck = deckObject.AddComponent<SwipeManager>();
            deck->_yesText = yesText;
            deck->_noText = noText;
            deck->YesTextImageList = {yesImage};
            deck->NoTextImageList = {noImage};
        }
        holder = &w.world.CreateObject("Holder");
        holder->transform().SetPosition({0, 0, 10});
        card = w.world.Instantiate(CardTemplate(), &holder->transform()).GetComponent<Swipeable>();
        w.Frame();  // start steps: the card finds its collider and threshold
        card->SetColliderActivate(true);
        swipes.Listen();
    }

    engine::Color FrameColor() const { return card->_renderer->material(0).color; }
    engine::Color FillerColor() const { return card->_fillerRenderer->material().color; }
    float FillerOffset() const {
        return card->_fillerRenderer->material().GetTextureOffset("_BaseMap").y;
    }
    bool Touchable() const { return card->object().GetComponent<engine::BoxCollider>()->enabled(); }

    static constexpr engine::Vector2 kCentre{540, 960};

    SwipeLog swipes;  // before the world: the card raises into it
    SwipeManager* deck = nullptr;
    engine::Object* yesText = nullptr;
    engine::Object* noText = nullptr;
    engine::Image* yesImage = nullptr;
    engine::Image* noImage = nullptr;
    engine::Object* holder = nullptr;
    Swipeable* card = nullptr;
};

TEST_F(SwipeCard, ThresholdIsASeventhOfTheScreenWidth) {
    EXPECT_EQ(card->ReleasedThreshold(), 154.0f);
}

// The drag's look for a 1080-pixel screen, pressed at the centre (the
// default press point) and dragged to the side by `d` pixels.
struct DragLook {
    float d;  // positive: right (yes side)
    float tiltY;
    float fillerOffset;
    float labelAlpha;
    bool past;
};

TEST_F(SwipeCard, DragLookFollowsTheDistanceFromThePress) {
    const DragLook cases[] = {
        {51, 25 * 51 / 540.0f, 0.5f - 51 / 308.0f, 0, false},  // still invisible below 51.33
        {77, 25 * 77 / 540.0f, 0.25f, 0.25f, false},
        {153, 25 * 153 / 540.0f, 0.5f - 153 / 308.0f, 1 - 3 * (0.5f - 153 / 308.0f), false},
        {154, 25 * 154 / 540.0f, 0, 1, true},
        {270, 12.5f, 0, 1, true},
        {540, 25, 0, 1, true},
        {900, 25, 0, 1, true},
        {-154, -25 * 154 / 540.0f, 0, 1, true},
        {-77, -25 * 77 / 540.0f, 0.25f, 0.25f, false},
    };
    for (const DragLook& c : cases) {
        SCOPED_TRACE(c.d);
        card->SetRotationOnDrag({kCentre.x + c.d, 700, 0});
        const bool yes = c.d > 0;
        const float tilt = card->transform().localEulerAngles().y;
        EXPECT_NEAR(std::remainder(tilt - c.tiltY, 360.0f), 0, 1e-3f);
        EXPECT_NEAR(FillerOffset(), c.fillerOffset, 1e-5f);
        EXPECT_EQ(card->ReleasePoint(), std::fabs(c.d));
        EXPECT_EQ(FillerColor(), yes ? engine::Color::Green() : engine::Color::Red());
        const engine::Color decided = yes ? engine::Color::Green() : engine::Color::Red();
        EXPECT_EQ(FrameColor(), c.past ? decided : engine::Color::Black());
        EXPECT_EQ(yesText->activeSelf(), yes);
        EXPECT_EQ(noText->activeSelf(), !yes);
        const engine::Image* shown = yes ? yesImage : noImage;
        EXPECT_NEAR(shown->color.a, c.labelAlpha, 1e-4f);
        EXPECT_EQ(shown->color.r, 1.0f);
    }
}

TEST_F(SwipeCard, FadeOnOneSideLeavesTheOtherLabelsImagesAlone) {
    card->SetRotationOnDrag({kCentre.x + 100, 700, 0});
    const float yesAlpha = yesImage->color.a;
    card->SetRotationOnDrag({kCentre.x - 154, 700, 0});
    EXPECT_EQ(yesImage->color.a, yesAlpha);
    EXPECT_EQ(noImage->color.a, 1.0f);
}

TEST_F(SwipeCard, PointerBackAtThePressXKeepsTheLastUpdate) {
    card->SetRotationOnDrag({kCentre.x + 200, 700, 0});
    const float tilt = card->transform().localEulerAngles().y;
    const engine::Color frame = FrameColor();
    const float alpha = yesImage->color.a;
    card->SetRotationOnDrag({kCentre.x, 100, 0});
    card->SetRotationOnDrag({NAN, 100, 0});
    EXPECT_EQ(card->transform().localEulerAngles().y, tilt);
    EXPECT_EQ(FrameColor(), frame);
    EXPECT_EQ(yesImage->color.a, alpha);
    EXPECT_EQ(card->ReleasePoint(), 200.0f);
    EXPECT_TRUE(yesText->activeSelf());
}

// A real press, drag and release: exactly at the threshold is an answer,
// one pixel short is not.
struct Release {
    float dx;
    bool accepted;
};

class SwipeCardRelease : public SwipeCard, public testing::WithParamInterface<Release> {};

TEST_P(SwipeCardRelease, AcceptsFromTheThresholdOn) {
    const Release c = GetParam();
    card->SetAnswer(true);
    const engine::Vector3 rest = card->transform().localPosition();
    w.Drag(kCentre, {kCentre.x + c.dx, kCentre.y}, 6);
    EXPECT_FALSE(yesText->activeSelf());
    EXPECT_FALSE(noText->activeSelf());
    EXPECT_FALSE(Touchable());
    if (c.accepted) {
        ASSERT_EQ(swipes.answers.size(), 1u);
        EXPECT_EQ(swipes.answers[0], c.dx > 0);
        w.RunFor(3);
        EXPECT_FALSE(Touchable());
        const float outX = card->transform().localPosition().x;
        EXPECT_GT(std::fabs(outX), 1.5f);  // one unit beyond where it was let go
        EXPECT_EQ(outX > 0, c.dx > 0);
    } else {
        EXPECT_TRUE(swipes.answers.empty());
        w.RunFor(0.45);
        EXPECT_FALSE(Touchable());
        w.RunFor(0.1);
        EXPECT_TRUE(Touchable());
        EXPECT_EQ(card->transform().localPosition(), rest);
        EXPECT_NEAR(FillerOffset(), 0.5f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, SwipeCardRelease,
                         testing::Values(Release{154, true}, Release{153, false},
                                         Release{-154, true}, Release{-153, false},
                                         Release{400, true}, Release{0, false}));

TEST_F(SwipeCard, AnswerAndSideGiveIsCorrect) {
    struct Case {
        bool answer;
        float dx;
        bool isCorrect;
    };
    const Case cases[] = {
        {false, -300, true}, {false, 300, false}, {true, 300, true}, {true, -300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.dx);
        swipes.answers.clear();
        w.world.tweens().KillAll();  // the last card's flight
        card->SetAnswer(c.answer);
        card->transform().SetLocalPosition({0, 0, 0});
        card->SetColliderActivate(true);
        w.Drag(kCentre, {kCentre.x + c.dx, kCentre.y}, 4);
        EXPECT_EQ(swipes.answers, std::vector<bool>{c.isCorrect});
    }
}

TEST_F(SwipeCard, SideIsTheCardsWorldXNotTheDragDirection) {
    // The card rests 3 units right of world x 0; a long drag to the left
    // leaves it still right of 0, so it counts as a yes.
    holder->transform().SetPosition({3, 0, 10});
    card->SetAnswer(true);
    const engine::Vector3 onCard =
        engine::Camera::Main(w.world)->WorldToScreenPoint(card->transform().position());
    w.Press({onCard.x, onCard.y});
    w.MoveTo({onCard.x - 200, onCard.y}, 4);
    EXPECT_TRUE(noText->activeSelf());
    EXPECT_EQ(FrameColor(), engine::Color::Red());
    w.Release();
    EXPECT_EQ(swipes.answers, std::vector<bool>{true});
    EXPECT_GT(card->transform().position().x, 0);
}

TEST_F(SwipeCard, RightPastTheThresholdAndBackLeftEndsOnTheNoSide) {
    card->SetAnswer(false);
    w.Press(kCentre);
    w.MoveTo({kCentre.x + 300, kCentre.y}, 3);
    EXPECT_EQ(FrameColor(), engine::Color::Green());
    w.MoveTo({kCentre.x - 200, kCentre.y}, 5);
    EXPECT_EQ(FrameColor(), engine::Color::Red());
    EXPECT_TRUE(noText->activeSelf());
    EXPECT_FALSE(yesText->activeSelf());
    w.Release();
    EXPECT_EQ(swipes.answers, std::vector<bool>{true});
}

TEST_F(SwipeCard, DisablingStopsEveryTweenWithoutItsCompletion) {
    auto& other = w.world.CreateObject("coin");
    bool otherDone = false;
    w.Tap(kCentre);  // returns: a 0.5 s tween that would re-enable the card
    w.world.tweens().Move(other.transform(), {5, 0, 0}, 1).OnComplete([&] { otherDone = true; });
    card->SetEnabled(false);
    w.RunFor(1.5);
    EXPECT_EQ(w.world.tweens().ActiveCount(), 0u);
    EXPECT_FALSE(Touchable());
    EXPECT_FALSE(otherDone);
}

TEST_F(SwipeCard, StackIndexLowersTheCardAndRecordsTheRest) {
    card->transform().SetLocalPosition({0, 1, 0});
    card->SetInitialPosition(2);
    EXPECT_EQ(card->transform().localPosition(), (engine::Vector3{0, 0.999f, 0}));
    EXPECT_EQ(card->InitialPosition(), (engine::Vector3{0, 0.999f, 0}));
}

}  // namespace
}  // namespace quiz_test
