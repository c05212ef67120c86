#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/game_flow/game_state.h"
#include "game/game_flow/game_state_factory.h"
#include "game/game_flow/game_state_manager.h"
#include "tests/game_flow/flow_fixture.h"

using Dovra::GameStatesFactory::DuplicateGameStateError;
using Dovra::GameStatesFactory::GameState;
using Dovra::GameStatesFactory::GameStateFactory;
using Dovra::GameStatesFactory::GameStatePlaying;
using flow_test::FlowTest;
using flow_test::GameStateController;
using flow_test::GameStateDataScriptable;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr auto kUnknownState = static_cast<GameStates>(9);

TEST(GameStateFactoryTest, EveryStateHasItsClassAndEveryLookupIsAFreshObject) {
    for (int value = 0; value <= 8; ++value) {
        const auto state = static_cast<GameStates>(value);
        auto first = GameStateFactory::GetGameState(state);
        auto second = GameStateFactory::GetGameState(state);
        ASSERT_NE(first, nullptr) << value;
        ASSERT_NE(second, nullptr) << value;
        EXPECT_EQ(first->MyState(), state);
        EXPECT_NE(first.get(), second.get()) << value;
    }
    EXPECT_EQ(GameStateFactory::GetGameState(kUnknownState), nullptr);
}

// A second class that claims PLAYING.
class GameStateReplay : public GameState {
  public:
    GameStates MyState() const override { return GameStates::PLAYING; }
    void ChangeGameState() override {}
};

class GameStateFactoryRegistrationTest : public ::testing::Test {
  protected:
    void TearDown() override { GameStateFactory::ResetForTests(); }
};

TEST_F(GameStateFactoryRegistrationTest, DuplicateFailsAtTheSecondClassAndKeepsTheEarlierOnes) {
    using Dovra::GameStatesFactory::GameStateMainMenu;
    using Dovra::GameStatesFactory::GameStatePause;
    GameStateFactory::ResetForTests(std::vector<GameStateFactory::StateClass>{
        {"GameStateMainMenu", &GameStateFactory::Create<GameStateMainMenu>},
        {"GameStatePlaying", &GameStateFactory::Create<GameStatePlaying>},
        {"GameStateReplay", &GameStateFactory::Create<GameStateReplay>},
        {"GameStatePause", &GameStateFactory::Create<GameStatePause>},
    });
    try {
        GameStateFactory::GetGameState(GameStates::MAIN_MENU);
        FAIL() << "no duplicate-key error";
    } catch (const DuplicateGameStateError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("PLAYING"));
        EXPECT_THAT(e.what(), testing::HasSubstr("GameStateReplay"));
    }
    // Built once: later lookups see what was registered before the duplicate.
    EXPECT_NE(GameStateFactory::GetGameState(GameStates::MAIN_MENU), nullptr);
    auto playing = GameStateFactory::GetGameState(GameStates::PLAYING);
    EXPECT_NE(dynamic_cast<GameStatePlaying*>(playing.get()), nullptr);
    EXPECT_EQ(GameStateFactory::GetGameState(GameStates::PAUSE), nullptr);
}

// Each state raises the general event and then exactly its own per-state event.
TEST_F(FlowTest, EachStateRaisesTheGeneralEventThenOnlyItsOwnEvent) {
    struct Case {
        GameStates state;
        const char* perState;
    };
    const Case cases[] = {
        {GameStates::MAIN_MENU, "a MainMenu"},
        {GameStates::PLAYING, "a Playing"},
        {GameStates::PAUSE, "a Pause"},
        {GameStates::SETTINGS, "a Settings"},
        {GameStates::LEVEL_COMPLETE, "a LevelComplete"},
        {GameStates::LEVEL_FAIL, "a LevelFail"},
        {GameStates::FINAL_MOMENTUM, "a FinalMomentum"},
        {GameStates::CATEGORY, "a Category"},
        {GameStates::BETTING, "a Betting"},
    };
    AddRecorder("a");
    w.Frame();
    GameStates previous = record.CurrentGameState;
    for (const Case& c : cases) {
        journal.clear();
        adapter.ChangeGameState(c.state);
        EXPECT_THAT(journal, ElementsAre("a general " + ToString(c.state), c.perState));
        EXPECT_EQ(record.CurrentGameState, c.state);
        EXPECT_EQ(record.PrevGameState, previous);
        previous = c.state;
    }
}

TEST_F(FlowTest, GeneralListenersAllRunBeforeAnyPerStateListenerAndSeeTheNewRecord) {
    record.CurrentGameState = GameStates::MAIN_MENU;
    auto& a = AddRecorder("a");
    AddRecorder("b");
    a.onGeneral = [&](GameStates) {
        journal.push_back("record " + ToString(record.PrevGameState) + "->" +
                          ToString(record.CurrentGameState));
    };
    // An editor-wired listener of the per-state event runs before code ones,
    // but still after every general listener.
    controller->OnGameStateChangeCategory.AddWired([&] { journal.push_back("wired Category"); });
    w.Frame();
    adapter.ChangeGameState(GameStates::CATEGORY);
    EXPECT_THAT(journal,
                ElementsAre("a general CATEGORY", "record MAIN_MENU->CATEGORY",
                            "b general CATEGORY", "wired Category", "a Category", "b Category"));
}

TEST_F(FlowTest, NestedChangeRunsToCompletionBeforeLaterListenersOfTheOuterChange) {
    auto& a = AddRecorder("a");
    auto& b = AddRecorder("b");
    a.onGeneral = [&](GameStates s) {
        if (s == GameStates::CATEGORY) adapter.ChangeGameState(GameStates::BETTING);
    };
    b.onGeneral = [&](GameStates) {
        journal.push_back("b reads " + ToString(adapter.GetCurrentGameState()));
    };
    w.Frame();
    adapter.ChangeGameState(GameStates::CATEGORY);
    EXPECT_THAT(journal,
                ElementsAre("a general CATEGORY",                         // outer
                            "a general BETTING", "b general BETTING",     // nested ...
                            "b reads BETTING", "a Betting", "b Betting",  // ... to the end
                            "b general CATEGORY", "b reads BETTING",      // outer goes on
                            "a Category", "b Category"));
    EXPECT_EQ(record.PrevGameState, GameStates::CATEGORY);
    EXPECT_EQ(record.CurrentGameState, GameStates::BETTING);
}

TEST_F(FlowTest, ReenteringTheCurrentStateRecordsItAgainAndRaisesBothEvents) {
    AddRecorder("a");
    w.Frame();
    adapter.ChangeGameState(GameStates::PLAYING);
    adapter.ChangeGameState(GameStates::CATEGORY);
    journal.clear();
    adapter.ChangeGameState(GameStates::CATEGORY);
    EXPECT_EQ(record.PrevGameState, GameStates::CATEGORY);
    EXPECT_EQ(record.CurrentGameState, GameStates::CATEGORY);
    EXPECT_THAT(journal, ElementsAre("a general CATEGORY", "a Category"));
}

TEST_F(FlowTest, UnknownStateChangesNothingAndRaisesNothing) {
    AddRecorder("a");
    w.Frame();
    adapter.ChangeGameState(GameStates::PLAYING);
    adapter.ChangeGameState(GameStates::CATEGORY);
    journal.clear();
    adapter.ChangeGameState(kUnknownState);
    record.TestGameState = kUnknownState;
    record.TestState();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(record.PrevGameState, GameStates::PLAYING);
    EXPECT_EQ(record.CurrentGameState, GameStates::CATEGORY);
}

TEST_F(FlowTest, TestStateMakesTheFullChangeToTheTestState) {
    AddRecorder("a");
    w.Frame();
    record.TestGameState = GameStates::LEVEL_FAIL;
    record.TestState();
    EXPECT_THAT(journal, ElementsAre("a general LEVEL_FAIL", "a LevelFail"));
    EXPECT_EQ(record.CurrentGameState, GameStates::LEVEL_FAIL);
}

TEST_F(FlowTest, ManagerEntersMainMenuAtStartAndAnswersForTheCurrentStateOnly) {
    record.CurrentGameState = GameStates::BETTING;  // the record's editor-set value
    w.world.CreateObject("GameStateManager").AddComponent<GameStateManager>();
    ASSERT_TRUE(GameStateManager::Instance);
    EXPECT_EQ(GameStateManager::Instance->GetCurrentGameState(), GameStates::BETTING);
    w.Frame();
    EXPECT_EQ(record.PrevGameState, GameStates::BETTING);
    EXPECT_EQ(record.CurrentGameState, GameStates::MAIN_MENU);

    GameStateManager::Instance->ChangeState(GameStates::PLAYING);
    GameStateManager::Instance->ChangeState(GameStates::CATEGORY);
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::CATEGORY));
    EXPECT_FALSE(GameStateManager::Instance->CheckGameState(GameStates::PLAYING));  // previous
    EXPECT_EQ(GameStateManager::Instance->GetCurrentGameState(), GameStates::CATEGORY);
}

// A scene without a live controller: state calls are harmless no-ops.
TEST(GameStateWithoutController, CallsDoNothingButLogAndTheStateReadsAsMainMenu) {
    GameStateDataScriptable record;
    testing_support::FixtureWorld w;
    auto* controller =
        w.world.CreateObject("GameStateController").AddComponent<GameStateController>();
    controller->GameStateData = &record;
    ASSERT_EQ(GameStateController::Instance(), controller);
    w.world.Destroy(controller->object());
    w.Frame();
    EXPECT_EQ(GameStateController::Instance(), nullptr);

    GameStateAdapter adapter;
    adapter.ChangeGameState(GameStates::PLAYING);
    EXPECT_EQ(w.log.Count("No GameStateController in the scene; PLAYING was not entered"), 1);
    EXPECT_EQ(adapter.GetCurrentGameState(), GameStates::MAIN_MENU);
    EXPECT_TRUE(adapter.CheckGameState(GameStates::MAIN_MENU));

    // A listener and the manager starting in such a scene do not crash either.
    w.world.CreateObject("listener").AddComponent<flow_test::Recorder>();
    w.world.CreateObject("GameStateManager").AddComponent<GameStateManager>();
    w.Frame();
    EXPECT_EQ(w.log.Count("will not hear state changes"), 1);
    EXPECT_EQ(w.log.Count("MAIN_MENU was not entered"), 1);
}

TEST(GameStateWithoutRecord, ControllerWithoutGameStateDataChangesNothing) {
    testing_support::FixtureWorld w;
    auto* controller =
        w.world.CreateObject("GameStateController").AddComponent<GameStateController>();
    int raised = 0;
    controller->OnGameStateChange.Add([&](GameStates) { ++raised; });
    GameStateAdapter().ChangeGameState(GameStates::PLAYING);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(w.log.Count("has no GameStateData"), 1);
}

}  // namespace
