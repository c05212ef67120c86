#include <gtest/gtest.h>

#include <vector>

#include "app/frontend/pointer_feed.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using frontend::PointerFeed;

/// What one frame of input showed of the primary pointer.
struct PointerFrame {
    bool down, held, up;
    Vector2 at;

    bool operator==(const PointerFrame&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
    return os << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.at.x
              << "," << f.at.y << "}";
}

/// Runs `frames` frames through the feed as the world would: apply, read,
/// end the frame.
std::vector<PointerFrame> RunFrames(PointerFeed& feed, engine::Input& input, int frames) {
    std::vector<PointerFrame> out;
    for (int i = 0; i < frames; ++i) {
        feed.Apply(input);
        out.push_back({input.GetPointerDown(), input.GetPointer(), input.GetPointerUp(),
                       input.pointerPosition()});
        input.EndFrame();
    }
    return out;
}

TEST(PointerFeed, AClickBetweenTwoFramesIsHeldForOneFrameAndReleasedWhereItWas) {
    PointerFeed feed;
    engine::Input input;
    feed.MouseDown({100, 200});
    feed.MouseMove({150, 200});
    feed.MouseUp({160, 210});
    feed.MouseDown({500, 500});  // a second click before any frame ran
    feed.MouseUp({500, 500});
    const std::vector<PointerFrame> expected = {
        {true, true, false, {150, 200}},   // the press, and the move that followed it
        {false, false, true, {160, 210}},  // the release waits a frame
        {true, true, false, {500, 500}},   {false, false, true, {500, 500}},
        {false, false, false, {500, 500}},
    };
    EXPECT_EQ(RunFrames(feed, input, 5), expected);
    EXPECT_EQ(feed.pendingPointerEvents(), 0u);
}

TEST(PointerFeed, PressesInTheBarsBesideTheScreenAreIgnoredWithTheirRelease) {
    PointerFeed feed(engine::Screen{1080, 1920});
    engine::Input input;
    for (Vector2 outside : {Vector2{-1, 500}, Vector2{1080, 500}, Vector2{500, 1920}}) {
        feed.MouseDown(outside);
        feed.MouseUp(outside);
        feed.FingerDown(7, outside);
        feed.FingerUp(7, outside);
    }
    for (const PointerFrame& f : RunFrames(feed, input, 2)) {
        EXPECT_FALSE(f.down || f.held || f.up) << f;
    }
    EXPECT_TRUE(input.touches().empty());

    // A press that begins on the screen may be dragged off it and released there.
    feed.MouseDown({1079, 10});
    feed.MouseMove({1300, 10});
    feed.MouseUp({1300, -40});
    const auto frames = RunFrames(feed, input, 2);
    EXPECT_TRUE(frames[0].down);
    EXPECT_TRUE(frames[1].up);
    EXPECT_EQ(frames[1].at, (Vector2{1300, -40}));
}

TEST(PointerFeed, TheFirstSourceToPressOwnsThePointerUntilItsRelease) {
    PointerFeed feed;
    engine::Input input;
    feed.FingerDown(42, {10, 10});
    feed.MouseDown({900, 900});  // ignored: the finger holds the pointer
    feed.MouseMove({901, 901});
    feed.FingerMove(42, {20, 30});
    feed.MouseUp({900, 900});
    feed.FingerUp(42, {25, 35});
    feed.MouseDown({300, 300});  // free again: the mouse takes it
    const std::vector<PointerFrame> expected = {
        {true, true, false, {20, 30}},
        {false, false, true, {25, 35}},
        {true, true, false, {300, 300}},
    };
    EXPECT_EQ(RunFrames(feed, input, 3), expected);

    // A second finger while the mouse holds the pointer is a touch only.
    feed.FingerDown(5, {40, 40});
    const auto frames = RunFrames(feed, input, 1);
    EXPECT_FALSE(frames[0].down);
    EXPECT_TRUE(frames[0].held);
    EXPECT_EQ(feed.pointerHeld(), true);
}

TEST(PointerFeed, FingersGoThroughTheirTouchPhasesWithSmallIds) {
    PointerFeed feed;
    engine::Input input;
    struct Step {
        const char* what;
        void (*act)(PointerFeed&);
        std::vector<engine::Touch> expected;  // fingerId, position, delta, phase
    };
    const Step steps[] = {
        {"first finger down",
         [](PointerFeed& f) {
             f.FingerDown(1001, {100, 100});
         },
         {{0, {100, 100}, {0, 0}, TouchPhase::Began}}},
        {"it moves, a second joins",
         [](PointerFeed& f) {
             f.FingerMove(1001, {130, 90});
             f.FingerDown(2002, {600, 600});
         },
         {{0, {130, 90}, {30, -10}, TouchPhase::Moved},
          {1, {600, 600}, {0, 0}, TouchPhase::Began}}},
        {"nothing happens",
         [](PointerFeed&) {},
         {{0, {130, 90}, {0, 0}, TouchPhase::Stationary},
          {1, {600, 600}, {0, 0}, TouchPhase::Stationary}}},
        {"the first lifts, the second moves",
         [](PointerFeed& f) {
             f.FingerUp(1001, {140, 90});
             f.FingerMove(2002, {610, 600});
         },
         {{0, {140, 90}, {10, 0}, TouchPhase::Ended}, {1, {610, 600}, {10, 0}, TouchPhase::Moved}}},
        {"a quick tap takes the free id 0 and still begins before it ends",
         [](PointerFeed& f) {
             f.FingerDown(3003, {50, 50});
             f.FingerUp(3003, {50, 50});
         },
         {{1, {610, 600}, {0, 0}, TouchPhase::Stationary},
          {0, {50, 50}, {0, 0}, TouchPhase::Began}}},
        {"the tap ends, focus is lost",
         [](PointerFeed& f) { f.CancelAll(); },
         {{1, {610, 600}, {0, 0}, TouchPhase::Canceled}, {0, {50, 50}, {0, 0}, TouchPhase::Ended}}},
        {"all gone", [](PointerFeed&) {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(feed);
        feed.Apply(input);
        ASSERT_EQ(input.touches().size(), step.expected.size());
        for (std::size_t i = 0; i < step.expected.size(); ++i) {
            const engine::Touch& got = input.touches()[i];
            const engine::Touch& want = step.expected[i];
            EXPECT_EQ(got.fingerId, want.fingerId) << i;
            EXPECT_EQ(got.position, want.position) << i;
            EXPECT_EQ(got.deltaPosition, want.deltaPosition) << i;
            EXPECT_EQ(got.phase, want.phase) << i;
        }
        input.EndFrame();
    }
}

TEST(PointerFeed, LosingTheFocusReleasesAHeldPointerWhereItLastWas) {
    PointerFeed feed;
    engine::Input input;
    feed.MouseDown({10, 10});
    feed.MouseMove({80, 40});
    RunFrames(feed, input, 1);
    feed.CancelAll();
    feed.MouseUp({999, 999});  // a late release of the cancelled press changes nothing
    const std::vector<PointerFrame> expected = {{false, false, true, {80, 40}},
                                                {false, false, false, {80, 40}}};
    EXPECT_EQ(RunFrames(feed, input, 2), expected);
}

}  // namespace
