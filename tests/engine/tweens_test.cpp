/*
 * Runs tweens on a live world by stepping it frame by frame and reading the target's values
 * between steps. The fixture gives each test its own world, one object and that world's tween
 * system; a test starts a tween, sets ease, delay or callback on the returned handle, then lets
 * time pass. Besides end values, the tests pin down when the completion callback runs: once at the
 * end, and not after a kill or the target's destruction.
 */
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "tests/support/fixture_world.h"

namespace {

// Gives ColorTo and FloatTo plain fields to write to, owned by a component on the object.
class Holder : public engine::Component {
  public:
    engine::Color color{1, 1, 1, 1};
    float fill = 0;
};

// The world is declared first because the two references below it are initialised from it.
class Tweens : public testing::Test {
  protected:
    testing_support::FixtureWorld w;
    engine::Object& o = w.world.CreateObject("o");
    engine::TweenSystem& tweens = w.world.tweens();
};

TEST_F(Tweens, MoveEndsExactlyOnTargetAndCompletesOnce) {
    int completed = 0;
    tweens.Move(o.transform(), {10, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    w.Frames(15);
    const float x = o.transform().position().x;
    EXPECT_GT(x, 5.0f) << "the default ease runs ahead of linear at the middle";
    EXPECT_LT(x, 10.0f);
    w.Frames(20);
    EXPECT_EQ(o.transform().position(), engine::Vector3(10, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, ColourFillAndLocalMoveWithDelayAndLinearEase) {
    auto* h = o.AddComponent<Holder>();
    tweens.ColorTo(*h, h->color, {0, 0, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
    // Delay and duration add up, so the fill starts at 0.5 s, is half way at 0.75 s and ends at 1
    // s.
    tweens.FloatTo(*h, h->fill, 1.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
    w.RunFor(0.5);
    EXPECT_NEAR(h->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(h->fill, 0.0f, 1e-4f) << "still waiting out its delay";
    w.RunFor(0.25);
    EXPECT_NEAR(h->fill, 0.5f, 1e-3f);
    w.RunFor(0.5);
    EXPECT_FLOAT_EQ(h->fill, 1.0f);
    EXPECT_EQ(h->color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(Tweens, RotateTakesTheShortestWay) {
    // From 350 to 10 is 20 degrees forwards, so half way is 360, which reads as 0. The long way
    // back would pass 180.
    o.transform().SetEulerAngles({0, 350, 0});
    tweens.Rotate(o.transform(), engine::Vector3{0, 10, 0}, 1.0f).SetEase(engine::Ease::Linear);
    w.RunFor(0.5);
    EXPECT_NEAR(o.transform().eulerAngles().y, 0.0f, 0.05f) << "through 0, not through 180";
    w.RunFor(0.6);
    EXPECT_NEAR(o.transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(Tweens, PunchScaleShakesAndReturnsToTheStartingScale) {
    bool moved = false;
    tweens.PunchScale(o.transform(), {0.5f, 0.5f, 0.5f}, 0.4f, 10, 1);
    // Looks at every frame, because the final scale equals the first and would not show that
    // anything had moved.
    for (int i = 0; i < 30; ++i) {
        w.Frame();
        if (!(o.transform().localScale() == engine::Vector3::One())) moved = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(o.transform().localScale(), engine::Vector3::One());
}

TEST_F(Tweens, KillAllStopsWithoutCompleting) {
    bool completed = false;
    tweens.Move(o.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    w.Frames(10);
    const engine::Vector3 at = o.transform().position();
    tweens.KillAll();
    w.RunFor(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(o.transform().position(), at);
}

TEST_F(Tweens, DestroyedTargetStopsQuietly) {
    bool completed = false;
    tweens.Move(o.transform(), {10, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    // One frame gets the tween under way before its target goes.
    w.Frame();
    w.world.Destroy(o);
    w.RunFor(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, CompletionMayStartTheNextTween) {
    int legs = 0;
    tweens.LocalMove(o.transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        ++legs;
        // Starts a tween from inside the completion of another. Both legs take 0.2 s together,
        // well within the time run.
        tweens.LocalMove(o.transform(), {1, 1, 0}, 0.1f).OnComplete([&] { ++legs; });
    });
    w.RunFor(0.5);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(o.transform().localPosition(), engine::Vector3(1, 1, 0));
}

}  // namespace
