#include <gtest/gtest.h>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/game_flow/singleton.h"
#include "tests/support/fixture_world.h"

namespace {

class ScoreTally : public Singleton<ScoreTally> {
  public:
    static constexpr const char* kName = "ScoreTally";
};

// Replaces the creation step, as the card deck manager does: no duplicate
// check, so only GetInstance() sets the instance.
class DeckTally : public Singleton<DeckTally> {
  public:
    static constexpr const char* kName = "DeckTally";

  protected:
    void OnCreate() override {}
};

class SingletonTest : public ::testing::Test {
  protected:
    SingletonTest() {
        ScoreTally::ResetForTests();
        DeckTally::ResetForTests();
    }
    ~SingletonTest() override {
        ScoreTally::ResetForTests();
        DeckTally::ResetForTests();
    }

    int ObjectsNamed(const std::string& name) {
        int n = 0;
        for (auto& root : w.world.DefaultScene().roots()) n += root->name() == name;
        return n;
    }

    testing_support::FixtureWorld w;
};

TEST_F(SingletonTest, CreatesOneObjectNamedAfterTheClassAndKeepsReturningIt) {
    ScoreTally* first = ScoreTally::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "ScoreTally");
    EXPECT_EQ(ScoreTally::GetInstance(), first);
    w.Frame();
    EXPECT_EQ(ScoreTally::GetInstance(), first);
    EXPECT_EQ(ObjectsNamed("ScoreTally"), 1);

    // A destroyed instance reads as none and is replaced.
    w.world.Destroy(first->object());
    w.Frame();
    EXPECT_FALSE(ScoreTally::instance);
    ScoreTally* second = ScoreTally::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ObjectsNamed("ScoreTally"), 1);
}

TEST_F(SingletonTest, SecondInstanceDestroysItsOwnObject) {
    auto* first = w.world.CreateObject("Scores").AddComponent<ScoreTally>();
    engine::Object& extra = w.world.CreateObject("More scores");
    extra.CreateChild("label");
    extra.AddComponent<ScoreTally>();
    w.Frame();
    EXPECT_EQ(ObjectsNamed("More scores"), 0);
    EXPECT_EQ(ObjectsNamed("Scores"), 1);
    EXPECT_EQ(ScoreTally::GetInstance(), first);
}

TEST_F(SingletonTest, FindsTheFirstComponentOnAnActiveObjectBeforeCreatingOne) {
    engine::Object& hidden = w.world.CreateObject("hidden deck");
    hidden.AddComponent<DeckTally>();
    hidden.SetActive(false);
    auto* shown = w.world.CreateObject("deck").AddComponent<DeckTally>();
    EXPECT_FALSE(DeckTally::instance);  // its creation step does not set it
    EXPECT_EQ(DeckTally::GetInstance(), shown);
    EXPECT_EQ(ObjectsNamed("DeckTally"), 0);
}

TEST_F(SingletonTest, ReturnsNoneAndCreatesNothingOnceTheApplicationQuits) {
    ScoreTally* live = ScoreTally::GetInstance();
    ASSERT_NE(live, nullptr);
    w.world.SendApplicationQuit();
    EXPECT_EQ(ScoreTally::GetInstance(), nullptr);  // even though it still exists
    w.world.Destroy(live->object());
    w.Frame();
    EXPECT_EQ(ScoreTally::GetInstance(), nullptr);
    EXPECT_EQ(ObjectsNamed("ScoreTally"), 0);
}

}  // namespace
