#include "game/tiles/tile_level_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string MessageOf(const std::string& json, const std::string& file = "Level-2.json") {
    try {
        tile_level_files::ParseTileLevel(json, file);
    } catch (const tile_level_files::LevelFileError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(TileLevelsTest, ValidFileReadsAndWritesBack) {
    const std::string text =
        R"({"HorizontalTileCount": 3, "VerticalTileCount": 2,
            "LevelCodeNames": "0,0,0/2,3,1/4,0,0/1,0,0/3,0,0/2,0,0"})";
    const LevelData level =
        tile_level_files::ParseTileLevel(text, "pack/LevelScriptable/Level-7.json");
    EXPECT_EQ(level.name, "Level-7");
    EXPECT_EQ(level.HorizontalTileCount, 3);
    EXPECT_EQ(level.VerticalTileCount, 2);
    EXPECT_EQ(level.LevelCodeNames, "0,0,0/2,3,1/4,0,0/1,0,0/3,0,0/2,0,0");

    const LevelData again =
        tile_level_files::ParseTileLevel(tile_level_files::TileLevelToJson(level), "Level-7.json");
    EXPECT_EQ(again.LevelCodeNames, level.LevelCodeNames);
    EXPECT_EQ(again.HorizontalTileCount, 3);
    EXPECT_EQ(again.VerticalTileCount, 2);
}

TEST(TileLevelsTest, FaultsNameTheFileAndTheEntry) {
    const auto file = [](const std::string& counts, const std::string& codes) {
        return "{" + counts + R"(, "LevelCodeNames": ")" + codes + "\"}";
    };
    const std::string twoByOne = R"("HorizontalTileCount": 2, "VerticalTileCount": 1)";
    struct Case {
        std::string json;
        std::string message;
    };
    const Case cases[] = {
        {"[1]", "Level-2.json: the file must hold one JSON object"},
        {"{",
         "Level-2.json: not valid JSON: parse error at line 1, column 2: Missing a name for "
         "object member."},
        {file(twoByOne + R"(, "VerticalTileCount": 2)", "0,0,0/0,0,0"),
         "Level-2.json: not valid JSON: key \"VerticalTileCount\" appears twice in one object"},
        {file(twoByOne + R"(, "Colour": 1)", "0,0,0/0,0,0"),
         "Level-2.json: unknown key \"Colour\""},
        {R"({"VerticalTileCount": 1, "LevelCodeNames": "0,0,0"})",
         "Level-2.json: HorizontalTileCount: is missing"},
        {file(R"("HorizontalTileCount": 2.5, "VerticalTileCount": 1)", "0,0,0"),
         "Level-2.json: HorizontalTileCount: must be a whole number"},
        {file(R"("HorizontalTileCount": 2, "VerticalTileCount": 0)", ""),
         "Level-2.json: VerticalTileCount: must be 1 to 1000, not 0"},
        {file(R"("HorizontalTileCount": 1001, "VerticalTileCount": 1)", ""),
         "Level-2.json: HorizontalTileCount: must be 1 to 1000, not 1001"},
        {file(R"("HorizontalTileCount": 18446744073709551615, "VerticalTileCount": 1)", ""),
         "Level-2.json: HorizontalTileCount: must be 1 to 1000, not 18446744073709551615"},
        {"{" + twoByOne + R"(, "LevelCodeNames": 5})",
         "Level-2.json: LevelCodeNames: must be a text"},
        {file(twoByOne, "0,0,0"),
         "Level-2.json: B1: expected a code name, found the end of the code names (1 of 2)"},
        {file(twoByOne, "0,0,0/0,0,0/0,0,0"),
         "Level-2.json: A2: expected the end of the grid of 2 x 1 tiles, found \"0,0,0\""},
        {file(twoByOne, "0,0,0/2,4,0"),
         "Level-2.json: B1: expected a car colour 0 to 3, found \"2,4,0\""},
        {file(twoByOne, "5,0,0/0,0,0"),
         "Level-2.json: A1: expected a tile type 0 to 4, found \"5,0,0\""},
        {file(twoByOne, "0,0,0/2,1,2"),
         "Level-2.json: B1: expected a lock of 0 or 1, found \"2,1,2\""},
        {file(twoByOne, "0,0/0,0,0"),
         "Level-2.json: A1: expected a code name type,colour,locked, found \"0,0\""},
        {file(twoByOne, "0,0,0/2,-1,0"),
         "Level-2.json: B1: expected a code name type,colour,locked, found \"2,-1,0\""},
        {file(twoByOne, "0,0,0/"), "Level-2.json: B1: expected a code name, found an empty cell"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.json), c.message) << c.json;
}

TEST(TileLevelsTest, FolderLoadsInNameOrderAndRefusesStrayFiles) {
    const testing_support::TempFolder folder;
    const fs::path& root = folder.path();
    EXPECT_TRUE(tile_level_files::LoadTileLevels(root).empty()) << "no folder, no levels";

    fs::create_directories(root / "LevelScriptable");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(root / "LevelScriptable" / name) << text;
    };
    const std::string one =
        R"({"HorizontalTileCount": 1, "VerticalTileCount": 1, "LevelCodeNames": "4,0,0"})";
    write("Level-2.json", one);
    write("Level-1.json", one);
    const std::vector<LevelData> levels = tile_level_files::LoadTileLevels(root);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, "Level-1");
    EXPECT_EQ(levels[1].name, "Level-2");

    write("Level 3.json", one);
    try {
        tile_level_files::LoadTileLevels(root);
        ADD_FAILURE() << "a stray file was accepted";
    } catch (const tile_level_files::LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Level 3.json: a tile level file must be named"),
                  std::string::npos)
            << e.what();
    }
    // Each file is read whole only when it is a regular file within the limit.
    fs::remove(root / "LevelScriptable" / "Level 3.json");
    write("Level-3.json", "");
    fs::resize_file(root / "LevelScriptable" / "Level-3.json",
                    tile_level_files::kMaxLevelFileBytes + 1);
    try {
        tile_level_files::LoadTileLevels(root);
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const tile_level_files::LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Level-3.json: larger than"), std::string::npos)
            << e.what();
    }
}

}  // namespace
