#include "game/tiles/tile_code_names.h"

#include <gtest/gtest.h>

#include <string>

#include "game/tiles/sheet_service.h"
#include "game/tiles/tile_level_files.h"

namespace {

TEST(TileCodeNamesTest, CellsAreNamedAsTheSheetNamesThem) {
    const struct {
        int row, column;
        const char* name;
    } cases[] = {{0, 0, "A1"},   {1, 2, "C2"},    {0, 25, "Z1"},    {9, 26, "AA10"},
                 {0, 27, "AB1"}, {0, 701, "ZZ1"}, {0, 702, "AAA1"}, {999, 999, "ALL1000"}};
    for (const auto& c : cases) EXPECT_EQ(tile_code_names::CellName(c.row, c.column), c.name);
}

TEST(TileCodeNamesTest, OutsideTextIsEscapedAndCut) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"2,3,1", "\"2,3,1\""},
        {"say \"hi\" \\ \t\n\x7f\xc3\x84", "\"say \\\"hi\\\" \\\\ \\x09\\x0a\\x7f\\xc3\\x84\""},
        {std::string(40, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
        {std::string(41, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
        // A cut never splits an escape.
        {std::string(36, 'x') + "\x1b" + "abc", "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
    };
    for (const auto& c : cases) EXPECT_EQ(tile_code_names::Quoted(c.text), c.shown) << c.text;
}

TEST(TileCodeNamesTest, ALevelFileAndASheetAreHeldToTheSameRules) {
    // The same 2 x 2 grid with one bad cell, as a level file and as a sheet.
    const struct {
        const char* cell;
        const char* message;
    } cases[] = {
        {"", "B2: expected a code name, found an empty cell"},
        {"2,9,0", "B2: expected a car colour 0 to 3, found \"2,9,0\""},
        {"5,0,0", "B2: expected a tile type 0 to 4, found \"5,0,0\""},
        {"2,0,3", "B2: expected a lock of 0 or 1, found \"2,0,3\""},
        {"2,0", "B2: expected a code name type,colour,locked, found \"2,0\""},
        {"2,0,0,0", "B2: expected a code name type,colour,locked, found \"2,0,0,0\""},
        {" 2,0,0", "B2: expected a code name type,colour,locked, found \" 2,0,0\""},
    };
    for (const auto& c : cases) {
        const std::string cell = c.cell;
        std::string fileError = "(accepted)";
        try {
            tile_level_files::ParseTileLevel(R"({"HorizontalTileCount": 2, "VerticalTileCount": 2,
                                        "LevelCodeNames": "0,0,0/1,0,0/4,0,0/)" +
                                                 cell + "\"}",
                                             "Level-1.json");
        } catch (const tile_level_files::LevelFileError& e) {
            fileError = e.what();
        }
        EXPECT_EQ(fileError, std::string("Level-1.json: ") + c.message);

        std::string sheetError = "(accepted)";
        const auto grid = sheet_service::ReadSheetGrid(
            R"({"values": [["0,0,0", "1,0,0"], ["4,0,0", ")" + cell + "\"]]}", sheetError);
        EXPECT_FALSE(grid) << cell;
        EXPECT_EQ(sheetError, c.message);
    }
}

TEST(TileCodeNamesTest, SheetsPastTheBoundsAreRefusedAtTheFirstCellBeyond) {
    std::string tall = R"({"values": [)";
    for (int r = 0; r < 1001; ++r) tall += std::string(r ? "," : "") + R"(["0,0,0"])";
    tall += "]}";
    std::string error;
    EXPECT_FALSE(sheet_service::ReadSheetGrid(tall, error));
    EXPECT_EQ(error, "A1001: expected at most 1000 rows, found another row");

    // Members other than "values" are skipped unread; the grid is written back.
    const auto grid = sheet_service::ReadSheetGrid(
        R"({"range": "S!A1:B1", "x": [[{"y": []}]], "values": [["02,3,1", "4,0,0"]], "z": 1})",
        error);
    ASSERT_TRUE(grid) << error;
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->CodeNames(), "2,3,1/4,0,0");
}

}  // namespace
