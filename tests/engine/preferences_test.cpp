#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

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

TEST(Preferences, OneBadEntryCostsOnlyThatEntry) {
    testing_support::FixtureWorld w;
    const auto path = w.dataFolder() / "preferences.json";
    std::ofstream(path) << R"({"good": {"type": "int", "value": 3},
                               "bad": {"type": "int", "value": "three"},
                               "odd": {"type": "colour", "value": 1},
                               "name": {"type": "string", "value": "Ann"}})";
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    EXPECT_FALSE(Prefs::HasKey("bad"));
    EXPECT_TRUE(w.log.Contains("entry \"bad\" is dropped"));
    EXPECT_TRUE(w.log.Contains("entry \"odd\" is dropped"));

    // The next change writes the good entries back with it.
    Prefs::SetInt("more", 1);
    std::ifstream in(path);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("\"good\""), std::string::npos);
    EXPECT_NE(written.find("\"Ann\""), std::string::npos);
}

// Whatever stands in the file's place, start-up neither blocks nor fails.
TEST(Preferences, WhatIsNotARegularFileIsRefusedWithOneLine) {
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing_support::FixtureWorld w;
        make(w.dataFolder() / "preferences.json");
        EXPECT_FALSE(Prefs::HasKey("anything"));
        EXPECT_EQ(w.log.Count("not a regular file"), 1);
    }
}

}  // namespace
