#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"
#include "tests/support/fixture_world.h"

namespace {

namespace Prefs = engine::Preferences;

TEST(Preferences, KeepValuesInTheDataFolderAndDeleteAll) {
    testing_support::FixtureWorld w;
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    Prefs::SetInt("CurrentLevel", 4);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Ada \"quoted\"");
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1) << "another type reads as missing";
    EXPECT_TRUE(std::filesystem::exists(w.dataFolder() / "preferences.json"));

    // Another folder is another store; coming back reads the file again.
    const auto folder = w.dataFolder().string();
    engine::SetPersistentDataFolder(folder + "/other");
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    engine::SetPersistentDataFolder(folder);
    EXPECT_EQ(Prefs::GetString("name"), "Ada \"quoted\"");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    EXPECT_FALSE(Prefs::HasKey("name"));
}

TEST(Preferences, BrokenFileReadsAsEmptyAndIsLogged) {
    testing_support::FixtureWorld w;
    std::ofstream(w.dataFolder() / "preferences.json") << "{ not json";
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(w.log.Contains("preferences.json"));
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

}  // namespace
