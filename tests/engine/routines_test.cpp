#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fixture_world.h"

using testing::ElementsAre;

namespace {

class Sequencer : public engine::Component {
  public:
    std::vector<std::string> log;
    int ticks = 0;

    engine::Routine Waits() {
        log.push_back("begin");
        co_await engine::WaitSeconds{0.5};
        log.push_back("half");
        co_await engine::NextFrame{};
        log.push_back("next");
        co_await Child();
        log.push_back("after child");
    }
    engine::Routine Child() {
        log.push_back("child");
        co_await engine::WaitSeconds{0.1};
        log.push_back("child done");
    }
    engine::Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine EndOfFrameProbe(std::vector<std::string>& out) {
        co_await engine::EndOfFrame{};
        out.push_back("end of frame");
    }
    void Ping() { log.push_back("ping"); }
    void Pong() { log.push_back("pong"); }
};

class Routines : public testing::Test {
  protected:
    testing_support::FixtureWorld w;
    engine::Object& o = w.world.CreateObject("o");
    Sequencer* s = o.AddComponent<Sequencer>();
};

TEST_F(Routines, WaitsInGameTimeAndRunsChildrenToTheEnd) {
    s->StartRoutine(s->Waits());
    EXPECT_THAT(s->log, ElementsAre("begin")) << "runs at once up to the first wait";
    w.RunFor(0.5 - 1.0 / 60);
    EXPECT_EQ(s->log.size(), 1u);
    w.Frame();  // 0.5 s
    EXPECT_THAT(s->log, ElementsAre("begin", "half"));
    w.Frame();
    EXPECT_THAT(s->log, ElementsAre("begin", "half", "next", "child"));
    w.RunFor(0.1);
    EXPECT_THAT(s->log, ElementsAre("begin", "half", "next", "child", "child done", "after child"));
    EXPECT_EQ(w.world.routines().RunningCount(), 0u);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    s->StartRoutine(s->Ticker());
    w.Frames(2);
    s->SetEnabled(false);
    w.Frames(2);
    EXPECT_EQ(s->ticks, 5) << "a disabled component's sequences go on";
    o.SetActive(false);
    w.Frames(2);
    o.SetActive(true);
    w.Frames(2);
    EXPECT_EQ(s->ticks, 5) << "deactivation stopped it for good";
    s->StartRoutine(s->Ticker());
    w.world.Destroy(o);
    w.Frames(3);
    EXPECT_EQ(w.world.routines().RunningCount(), 0u);
}

TEST_F(Routines, StopByHandleAndAllAtOnce) {
    auto h = s->StartRoutine(s->Ticker());
    s->StartRoutine(s->Ticker());
    w.Frame();
    s->StopRoutine(h);
    w.Frame();
    EXPECT_EQ(s->ticks, 2 + 2 + 1);
    s->StopAllRoutines();
    w.Frames(2);
    EXPECT_EQ(s->ticks, 5);
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    std::vector<std::string> out;
    s->StartRoutine(s->EndOfFrameProbe(out));
    w.Frame();
    EXPECT_THAT(out, ElementsAre("end of frame"));
}

TEST_F(Routines, DelayedCallsRunOnceEachAndDieWithTheComponent) {
    s->Invoke(&Sequencer::Ping, 0.2);
    s->Invoke(&Sequencer::Pong, 0.1);
    s->Invoke(&Sequencer::Ping, 0.3);
    EXPECT_TRUE(s->IsInvoking());
    w.RunFor(1);
    EXPECT_THAT(s->log, ElementsAre("pong", "ping", "ping"));
    EXPECT_FALSE(s->IsInvoking());

    s->Invoke(&Sequencer::Ping, 0.1);
    s->Invoke(&Sequencer::Pong, 0.1);
    s->CancelInvoke(&Sequencer::Ping);
    w.RunFor(0.2);
    EXPECT_THAT(s->log, ElementsAre("pong", "ping", "ping", "pong"));

    s->Invoke(&Sequencer::Ping, 0.1);
    w.world.Destroy(o);
    w.RunFor(0.5);  // must not touch the destroyed component
}

}  // namespace
