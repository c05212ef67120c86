#include "app/tiles/tiles_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/content_loader.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(TilesToolTest, CheckAcceptsGoodFilesAndNamesTheFirstBadEntry) {
    testing_support::TempFolder folder;
    const std::string good = folder.Write(
        "Level-1.json",
        R"({"HorizontalTileCount": 2, "VerticalTileCount": 1, "LevelCodeNames": "2,3,1/4,0,0"})");
    const std::string bad = folder.Write(
        "Level-2.json",
        R"({"HorizontalTileCount": 2, "VerticalTileCount": 1, "LevelCodeNames": "2,3,1/2,9,0"})");
    // Neither blocks on a FIFO nor reads past the limit.
    const std::string fifo = folder.Path("Level-3.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.Path("Level-4.json");
    std::filesystem::resize_file(folder.Write("Level-4.json", ""),
                                 tile_level_files::kMaxLevelFileBytes + 1);
    struct Case {
        std::string file;
        int code;
        std::string out, err;
    };
    const Case cases[] = {
        {fifo, 1, "", fifo + ": not a regular file\n"},
        {huge, 1, "", huge + ": larger than 16777216 bytes\n"},
        {good, 0, good + ": 2 x 1 tiles, ok\n", ""},
        {bad, 1, "", bad + ": B1: expected a car colour 0 to 3, found \"2,9,0\"\n"},
        {folder.Path("missing.json"), 1, "",
         folder.Path("missing.json") + ": cannot open: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(tiles_tool::Check(c.file, out, err), c.code) << c.file;
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

}  // namespace

namespace {

TEST(TilesToolTest, DiffNamesTheCellsThatDiffer) {
    testing_support::TempFolder folder;
    const auto level = [&](const std::string& name, int columns, int rows,
                           const std::string& codes) {
        return folder.Write(name, "{\"HorizontalTileCount\": " + std::to_string(columns) +
                                      ", \"VerticalTileCount\": " + std::to_string(rows) +
                                      ", \"LevelCodeNames\": \"" + codes + "\"}");
    };
    const std::string a = level("a.json", 3, 2, "0,0,0/1,0,0/4,0,0/1,0,0/0,0,0/2,1,1");
    const std::string b = level("b.json", 3, 2, "0,0,0/1,0,0/4,0,0/1,0,0/0,0,0/0,0,0");
    const std::string wider = level("c.json", 4, 1, "0,0,0/1,0,0/2,0,0/3,0,0");
    const std::string broken = level("d.json", 2, 1, "0,0,0");
    struct Case {
        std::string a, b;
        int code;
        std::string out, err;
    };
    const Case cases[] = {
        {a, a, 0, "", ""},
        {a, b, 1, "C2: 2,1,1 -> 0,0,0\n", ""},
        {a, wider, 1,
         "size: 3 x 2 -> 4 x 1\nC1: 4,0,0 -> 2,0,0\nD1: none -> 3,0,0\nA2: 1,0,0 -> none\n"
         "B2: 0,0,0 -> none\nC2: 2,1,1 -> none\n",
         ""},
        {a, broken, 2, "",
         broken + ": B1: expected a code name, found the end of the code names (1 of 2)\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(tiles_tool::Diff(c.a, c.b, out, err), c.code) << c.b;
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST(TilesToolTest, DiffOfTheCommittedLevels) {
    const std::string folder =
        (content::DefaultContentFolder() / tile_level_files::kTileLevelFolder).string();
    std::ostringstream out, err;
    EXPECT_EQ(tiles_tool::Diff(folder + "/Level-1.json", folder + "/Level-1.json", out, err), 0)
        << err.str();
    EXPECT_EQ(tiles_tool::Diff(folder + "/Level-1.json", folder + "/Level-2.json", out, err), 1)
        << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "size: 5 x 4 -> 6 x 5");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
