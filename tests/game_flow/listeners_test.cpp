/*
 * Covers how state changes reach listeners: which screen root ends up active, who is called and in
 * what order, and what happens when a listener is disabled, hidden or destroyed. Most tests
 * subscribe their listeners with one frame, change the state through the adapter and compare the
 * shared journal. The last one builds its own worlds, because there the order in which components
 * start is itself under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_flow/game_logic.h"
#include "game/game_flow/game_state_manager.h"
#include "game/game_flow/screen_roots.h"
#include "tests/game_flow/flow_fixture.h"

using flow_test::FlowTest;
using flow_test::GameStateController;
using flow_test::GameStateDataScriptable;
using flow_test::Recorder;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A root that has been switched off must still hear later changes, or it could not switch itself
// on again; the return to MAIN_MENU at the end depends on this.
TEST_F(FlowTest, ExactlyTheRootOfTheNewStateIsActiveAfterEachChange) {
    engine::Object& mainMenu = w.world.CreateObject("MainMenu");
    engine::Object& playing = w.world.CreateObject("Playing");
    engine::Object& complete = w.world.CreateObject("LevelComplete");
    engine::Object& fail = w.world.CreateObject("LevelFail");
    mainMenu.AddComponent<MainMenu>();
    playing.AddComponent<Playing>();
    complete.AddComponent<LevelComplete>();
    fail.AddComponent<LevelFail>();
    w.Frame();

    const engine::Object* roots[] = {&mainMenu, &playing, &complete, &fail};
    struct Step {
        GameStates state;
        const engine::Object* active;  // nullptr: no root belongs to the state
    };
    const Step steps[] = {
        {GameStates::MAIN_MENU, &mainMenu},
        {GameStates::CATEGORY, nullptr},
        {GameStates::BETTING, nullptr},
        {GameStates::PLAYING, &playing},
        {GameStates::LEVEL_COMPLETE, &complete},
        {GameStates::LEVEL_COMPLETE, &complete},  // switched off and on again
        {GameStates::LEVEL_FAIL, &fail},
        {GameStates::SETTINGS, nullptr},
        {GameStates::MAIN_MENU, &mainMenu},
    };
    for (const Step& step : steps) {
        adapter.ChangeGameState(step.state);
        // Each root is checked after each step, so a root left on from the previous state fails as
        // surely as one that did not come on.
        for (const engine::Object* root : roots)
            EXPECT_EQ(root->activeSelf(), root == step.active)
                << root->name() << " after " << ToString(step.state);
    }
}

TEST_F(FlowTest, CallbacksKeepArrivingWhileDisabledOrInactive) {
    Recorder& disabled = AddRecorder("disabled");
    Recorder& hidden = AddRecorder("hidden");
    w.Frame();
    disabled.SetEnabled(false);
    hidden.object().SetActive(false);
    adapter.ChangeGameState(GameStates::PAUSE);
    // A change goes out in two passes: the general callback to both listeners first, then the
    // specific one, each pass in subscription order.
    EXPECT_THAT(journal, ElementsAre("disabled general PAUSE", "hidden general PAUSE",
                                     "disabled Pause", "hidden Pause"));
}

TEST_F(FlowTest, DestroyedListenerHearsNothingAndTheOthersKeepTheirOrder) {
    AddRecorder("a");
    Recorder& b = AddRecorder("b");
    AddRecorder("c");
    w.Frame();
    w.world.Destroy(b.object());
    // Lets the requested destruction take effect before the change; the next test covers removal
    // in the middle of one.
    w.Frame();
    adapter.ChangeGameState(GameStates::PLAYING);
    EXPECT_THAT(journal,
                ElementsAre("a general PLAYING", "c general PLAYING", "a Playing", "c Playing"));
}

// Listener a runs first and destroys b during the general pass, so b must be missing from the rest
// of that pass and from the specific pass. A dispatcher walking a plain copy of the listener list
// would call into a dead object here.
TEST_F(FlowTest, ListenerDestroyedImmediatelyDuringAChangeIsNotCalledAgain) {
    Recorder& a = AddRecorder("a");
    Recorder& b = AddRecorder("b");
    w.Frame();
    engine::Object* doomed = &b.object();
    a.onGeneral = [&](GameStates) {
        // Clears the pointer before the object dies, so another general callback would not destroy
        // it twice.
        if (doomed) w.world.DestroyImmediate(*std::exchange(doomed, nullptr));
    };
    adapter.ChangeGameState(GameStates::LEVEL_COMPLETE);
    EXPECT_THAT(journal, ElementsAre("a general LEVEL_COMPLETE", "a LevelComplete"));
}

// The first MAIN_MENU is requested in an at-start step. The listeners hear it
// only because the components requesting it start after them, whatever the
// creation order of the scene.
TEST(GameFlowStartOrder, ListenersHearTheFirstMainMenuOnlyWithTheFirstStateExecutionOrder) {
    struct Case {
        const char* requester;
        int order;
        bool heard;
    };
    const Case cases[] = {
        {"GameStateManager", GameStateManager::kExecutionOrder, true},
        {"GameLogic", GameLogic::kExecutionOrder, true},
        {"GameStateManager", kStateListenerExecutionOrder, false},  // created first, starts first
    };
    // Each case gets a fresh world, with the record and journal declared ahead of it so that they
    // outlive the components pointing at them.
    for (const Case& c : cases) {
        GameStateDataScriptable record;
        std::vector<std::string> journal;
        testing_support::FixtureWorld w;
        {
            // The scene's creation order: controller, requester, listener.
            engine::World::Build build(w.world);
            auto* controller =
                w.world.CreateObject("GameStateController").AddComponent<GameStateController>();
            controller->GameStateData = &record;
            engine::Object& requester = w.world.CreateObject(c.requester);
            engine::Component* component =
                std::string(c.requester) == "GameLogic"
                    ? static_cast<engine::Component*>(requester.AddComponent<GameLogic>())
                    : requester.AddComponent<GameStateManager>();
            // Must be set while the build scope is open, before the frame that starts the
            // components. The third case gives the manager the listeners' own order; creation
            // order then decides, and the request goes out before the listener subscribes.
            component->SetExecutionOrder(c.order);
            auto* listener = w.world.CreateObject("listener").AddComponent<Recorder>();
            // Has to be assigned before the first callback, since the recorder writes through this
            // pointer without checking it.
            listener->journal = &journal;
            listener->name = "late";
        }
        w.Frame();
        if (c.heard)
            EXPECT_THAT(journal, ElementsAre("late general MAIN_MENU", "late MainMenu"))
                << c.requester;
        else
            EXPECT_THAT(journal, IsEmpty()) << c.requester;
        // Holds even when nothing was heard, which shows that the request was made and only the
        // listener came too late.
        EXPECT_EQ(record.CurrentGameState, GameStates::MAIN_MENU) << c.requester;
    }
}

}  // namespace
