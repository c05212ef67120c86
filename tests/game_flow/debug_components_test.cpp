/*
 * Tests two small components against a live world: GameActivation, which switches on an assigned
 * object, and GameLogic, which requests the main menu at start and turns key presses into state
 * changes. The key tests read results from three places: the state record, the journal written by
 * a listener, and the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/game_flow/game_activation.h"
#include "game/game_flow/game_logic.h"
#include "tests/game_flow/flow_fixture.h"

using flow_test::FlowTest;
using testing::ElementsAre;

namespace {

TEST(GameActivationTest, ActivatesTheContentObjectOnCreationWhenOneIsSet) {
    testing_support::FixtureWorld w;
    engine::Object& content = w.world.CreateObject("GameAssets");
    content.SetActive(false);
    {
        engine::World::Build build(w.world);
        w.world.CreateObject("with content")
            .AddComponent<GameActivation>()
            ->SetGameAssetObject(&content);
        // A component with no object assigned must get through creation as well.
        w.world.CreateObject("without content").AddComponent<GameActivation>();
    }
    EXPECT_TRUE(content.activeSelf());
}

class GameLogicTest : public FlowTest {
  protected:
    // The single frame starts both components, so the journal already holds the MAIN_MENU lines
    // when a test body begins.
    GameLogicTest() {
        w.world.CreateObject("GameLogic").AddComponent<GameLogic>();
        AddRecorder("a");
        w.Frame();
    }

    // Counts just the general callbacks, since a change may also write a second line for the
    // specific state.
    int ChangesRaised() const {
        int n = 0;
        for (const std::string& line : journal) n += line.starts_with("a general ");
        return n;
    }
};

TEST_F(GameLogicTest, EntersMainMenuAtStart) {
    EXPECT_THAT(journal, ElementsAre("a general MAIN_MENU", "a MainMenu"));
}

// Priority is fixed and does not follow the order of pressing: D with A gives MAIN_MENU, and Space
// with B takes the B branch, seen from the empty log.
TEST_F(GameLogicTest, KeysChangeTheStateFirstMatchOnly) {
    struct Case {
        GameStates before;
        std::vector<engine::Key> keys;
        GameStates after;
        const char* logged;  // the one line Space writes, or nullptr
    };
    using engine::Key;
    const Case cases[] = {
        {GameStates::CATEGORY, {Key::A}, GameStates::MAIN_MENU, nullptr},
        {GameStates::CATEGORY, {Key::B}, GameStates::PLAYING, nullptr},
        {GameStates::CATEGORY, {Key::C}, GameStates::LEVEL_COMPLETE, nullptr},
        {GameStates::CATEGORY, {Key::D}, GameStates::LEVEL_FAIL, nullptr},
        {GameStates::CATEGORY, {Key::Space}, GameStates::PLAYING, "CATEGORY"},
        {GameStates::CATEGORY, {Key::Space, Key::B}, GameStates::PLAYING, nullptr},
        {GameStates::CATEGORY, {Key::D, Key::A}, GameStates::MAIN_MENU, nullptr},
        {GameStates::BETTING, {Key::Z}, GameStates::BETTING, nullptr},
    };
    for (const Case& c : cases) {
        adapter.ChangeGameState(c.before);
        // Setting up the starting state raises callbacks too, so both records are emptied before
        // the keys are pressed.
        journal.clear();
        w.log.Clear();
        for (Key key : c.keys) w.world.input().PressKey(key);
        w.Frame();
        EXPECT_EQ(record.CurrentGameState, c.after) << ToString(c.after);
        EXPECT_EQ(ChangesRaised(), c.after == c.before ? 0 : 1) << ToString(c.after);
        if (c.logged) {
            ASSERT_EQ(w.log.lines().size(), 1u);
            // Space logs the state it leaves, CATEGORY, not the PLAYING it enters.
            EXPECT_EQ(w.log.lines()[0].text, c.logged);
        } else {
            EXPECT_TRUE(w.log.lines().empty()) << ToString(c.after);
        }
    }
}

}  // namespace
