/*
 * Checks that level progress is kept in the preference store under CurrentLevel, and that loading
 * a missing entry gives 1 and writes it back.
 */
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "game/persistence/player_pref_manager.h"
#include "tests/support/fixture_world.h"

namespace {

using Dovra::SaveLoadManager::PlayerPrefManagerFacade;

TEST(PlayerPrefTest, MissingLevelProgressIsStoredAsOne) {
    testing_support::FixtureWorld w;
    PlayerPrefManagerFacade prefs;
    ASSERT_FALSE(engine::Preferences::HasKey("CurrentLevel"));
    EXPECT_EQ(prefs.LoadLevelProgress(), 1);
    // The fallback of -1 differs from 1, so this passes only if the load itself wrote the key.
    EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", -1), 1);
}

TEST(PlayerPrefTest, SavedLevelProgressIsReadBack) {
    testing_support::FixtureWorld w;
    PlayerPrefManagerFacade prefs;
    prefs.SaveLevelProgress(6);
    EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 6);
    EXPECT_EQ(PlayerPrefManagerFacade().LoadLevelProgress(), 6);
}

}  // namespace
