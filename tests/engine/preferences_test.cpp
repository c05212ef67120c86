#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The file as it has always been written: keys sorted byte by byte, two
// spaces a level, a float as the double it is, and a newline at the end.
TEST(Preferences, TheFileKeepsItsBytes) {
    testing_support::FixtureWorld w;
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetInt("CurrentLevel", -4);
    Prefs::SetString("name", "Ada \"q\" \xC3\xA9\\");
    Prefs::SetFloat("big", 1.0f);
    const auto read = [&] {
        std::ifstream in(w.dataFolder() / "preferences.json", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string written = read();
    EXPECT_EQ(written, R"({
  "CurrentLevel": {
    "type": "int",
    "value": -4
  },
  "big": {
    "type": "float",
    "value": 1.0
  },
  "name": {
    "type": "string",
    "value": "Ada \"q\" é\\"
  },
  "volume": {
    "type": "float",
    "value": 0.10000000149011612
  }
}
)");
    // Read back and written again, it stays the same.
    const auto folder = w.dataFolder().string();
    engine::SetPersistentDataFolder(folder + "/other");
    engine::SetPersistentDataFolder(folder);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.1f);
    Prefs::SetInt("CurrentLevel", -4);
    EXPECT_EQ(read(), written);
    Prefs::DeleteAll();
    EXPECT_EQ(read(), "{}\n");
}

TEST(Preferences, BrokenFileReadsAsEmptyAndIsLogged) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{ not json", "parse error at line 1, column 3"},
        // Once the last of the two won; now the file is refused whole.
        {R"({"a": {"type": "int", "value": 1}, "a": {"type": "int", "value": 2}})",
         "key \"a\" appears twice in one object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::FixtureWorld w;
        std::ofstream(w.dataFolder() / "preferences.json") << c.text;
        EXPECT_FALSE(Prefs::HasKey("anything"));
        EXPECT_TRUE(w.log.Contains("preferences.json is unreadable ("));
        EXPECT_TRUE(w.log.Contains(c.reason));
        Prefs::SetInt("a", 1);
        EXPECT_EQ(Prefs::GetInt("a"), 1);
    }
}

TEST(Preferences, OneBadEntryCostsOnlyThatEntry) {
    testing_support::FixtureWorld w;
    const auto path = w.dataFolder() / "preferences.json";
    std::ofstream(path) << R"({"good": {"type": "int", "value": 3},
                               "bad": {"type": "int", "value": "three"},
                               "odd": {"type": "colour", "value": 1},
                               "huge": {"type": "int", "value": 3000000000},
                               "bare": 7,
                               "cut": {"type": "int", "value": 2.9},
                               "whole": {"type": "float", "value": 2},
                               "name": {"type": "string", "value": "Ann"}})";
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    EXPECT_EQ(Prefs::GetInt("cut"), 2) << "a fraction is cut toward zero, as it always was";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("whole"), 2.0f);
    for (const char* dropped : {"bad", "odd", "huge", "bare"}) {
        EXPECT_FALSE(Prefs::HasKey(dropped)) << dropped;
        EXPECT_TRUE(w.log.Contains("entry \"" + std::string(dropped) + "\" is dropped")) << dropped;
    }
    EXPECT_TRUE(w.log.Contains("\"value\" is past the range of an int"));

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
