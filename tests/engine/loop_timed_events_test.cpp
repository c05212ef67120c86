// How long a resting front end may wait: until the next thing that is due
// at a time of its own (a sequence waiting seconds, a delayed call, a
// delayed destruction); sequences waiting for frames do not hold it up.
#include <gtest/gtest.h>

#include <limits>

#include "engine/loop/world.h"
#include "tests/support/fixture_world.h"

namespace {

class Waiter : public engine::Component {
  public:
    engine::Routine Seconds(double s) { co_await engine::WaitSeconds{s}; }
    engine::Routine Frames() {
        for (;;) co_await engine::NextFrame{};
    }
    void Nothing() {}
};

TEST(TimedEvents, TheNextDueOneBoundsTheWait) {
    testing_support::FixtureWorld w;
    engine::World& world = w.world;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    auto* waiter = world.CreateObject("waiter").AddComponent<Waiter>();
    EXPECT_EQ(world.SecondsUntilNextTimedEvent(), kNone) << "nothing waits";
    waiter->StartRoutine(waiter->Frames());
    EXPECT_EQ(world.SecondsUntilNextTimedEvent(), kNone) << "a frame wait has no time";

    waiter->StartRoutine(waiter->Seconds(2));
    EXPECT_NEAR(world.SecondsUntilNextTimedEvent(), 2, 1e-9);
    waiter->Invoke(&Waiter::Nothing, 1.5);
    EXPECT_NEAR(world.SecondsUntilNextTimedEvent(), 1.5, 1e-9);
    world.Destroy(world.CreateObject("doomed"), 0.75);
    EXPECT_NEAR(world.SecondsUntilNextTimedEvent(), 0.75, 1e-9);

    w.RunFor(0.5);
    EXPECT_NEAR(world.SecondsUntilNextTimedEvent(), 0.75 - world.time().time, 1e-6)
        << "counts down with game time";
    w.RunFor(1.6);
    EXPECT_EQ(world.SecondsUntilNextTimedEvent(), kNone) << "all of them have run";
}

}  // namespace
