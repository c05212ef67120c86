#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tiles/level_editor.h"
#include "game/tiles/level_generator.h"
#include "game/tiles/tile_template.h"
#include "game/tiles/tiles.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"
#include "tests/tiles/tile_test_support.h"

namespace {

using engine::Vector3;
using testing_support::ExpectNear;

/// The tile template with its root scaled, to see the spacing follow it.
engine::Template ScaledTile(Vector3 scale) {
    engine::Template tile = tile_template::TileTemplate();
    auto build = tile.build;
    tile.build = [build, scale](engine::Object& root) {
        build(root);
        root.transform().SetLocalScale(scale);
    };
    return tile;
}

std::vector<Vector3> TilePositions(const engine::Object& grid) {
    std::vector<Vector3> positions;
    for (const auto& child : grid.children())
        positions.push_back(child->transform().localPosition());
    return positions;
}

class TileGridTest : public ::testing::Test {
  protected:
    LevelEditor& NewEditor(engine::Template tile = tile_template::TileTemplate()) {
        auto* editor = w.world.CreateObject("Editor").AddComponent<LevelEditor>();
        editor->SampleTile = std::move(tile);
        return *editor;
    }
    LevelGenerator& NewGenerator() {
        auto* generator = w.world.CreateObject("Generator").AddComponent<LevelGenerator>();
        generator->SampleTile = tile_template::TileTemplate();
        return *generator;
    }

    tile_test::LevelAssets assets;  // outlives the world
    testing_support::FixtureWorld w;
};

TEST_F(TileGridTest, TilesAreCentredRowZeroFarColumnZeroLeft) {
    struct Case {
        Vector3 scale;
        int columns, rows;
        std::vector<Vector3> positions;
    };
    const Case cases[] = {
        {{1, 1, 1},
         3,
         2,
         {{-1, 0, 0.5f}, {0, 0, 0.5f}, {1, 0, 0.5f}, {-1, 0, -0.5f}, {0, 0, -0.5f}, {1, 0, -0.5f}}},
        // Spaced by the template's x and z scale; its y plays no part.
        {{2, 5, 0.5f},
         2,
         3,
         {{-1, 0, 0.5f}, {1, 0, 0.5f}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, -0.5f}, {1, 0, -0.5f}}},
        {{1, 1, 1}, 1, 1, {{0, 0, 0}}},
        {{1, 1, 1}, 0, 4, {}},
        {{1, 1, 1}, 3, -1, {}},
    };
    for (const Case& c : cases) {
        LevelEditor& editor = NewEditor(ScaledTile(c.scale));
        editor.HorizontalTileCount = c.columns;
        editor.VerticalTileCount = c.rows;
        editor.CreateLevel();
        ASSERT_TRUE(editor.createdLevel());
        ExpectNear(editor.createdLevel()->transform().localPosition(), Vector3::Zero());
        const std::vector<Vector3> positions = TilePositions(*editor.createdLevel());
        ASSERT_EQ(positions.size(), c.positions.size()) << c.columns << " x " << c.rows;
        for (std::size_t i = 0; i < positions.size(); ++i) ExpectNear(positions[i], c.positions[i]);
    }
}

TEST_F(TileGridTest, SheetCellsFillTheGridRowByRowAndReadBack) {
    LevelEditor& editor = NewEditor();
    editor.SetLevelByGoogleSheet("2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1", 2, 3);
    engine::Object& grid = *editor.createdLevel();
    ASSERT_EQ(grid.children().size(), 6u);
    EXPECT_EQ(grid.parent(), nullptr) << "grids are built at the scene root";
    const Tiles& far = *grid.children()[1]->GetComponent<Tiles>();
    EXPECT_EQ(far.TileType, Tiles::TileTypes::Obstacle);
    ExpectNear(grid.children()[1]->transform().localPosition(), {0, 0, 0.5f});
    const Tiles& nearLeft = *grid.children()[3]->GetComponent<Tiles>();
    EXPECT_EQ(nearLeft.TileType, Tiles::TileTypes::Outside);
    ExpectNear(grid.children()[3]->transform().localPosition(), {-1, 0, -0.5f});

    editor.HorizontalTileCount = 3;
    editor.VerticalTileCount = 2;
    const std::optional<LevelData> saved = editor.SaveLevel();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelCodeNames, "2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1");
    EXPECT_EQ(saved->HorizontalTileCount, 3);
    EXPECT_EQ(saved->VerticalTileCount, 2);
}

TEST_F(TileGridTest, RebuildingReplacesTheGridAtOnce) {
    LevelEditor& editor = NewEditor();
    editor.SetLevelByGoogleSheet("1,0,0/1,0,0", 1, 2);
    const engine::Ref<engine::Object> first = editor.createdLevel();
    editor.SetLevelByGoogleSheet("4,0,0", 1, 1);
    EXPECT_FALSE(first) << "the old grid is gone before the frame ends";
    EXPECT_EQ(editor.createdLevel()->children().size(), 1u);
}

TEST_F(TileGridTest, ShortTextNamesTheFirstMissingTileAndKeepsThoseBefore) {
    LevelEditor& editor = NewEditor();
    // The service leaves out trailing empty cells: the second row is short.
    try {
        editor.SetLevelByGoogleSheet("0,0,0/1,0,0/4,0,0/2,1,0", 2, 3);
        ADD_FAILURE() << "a short text was accepted";
    } catch (const TileLevelError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "B2: expected a code name, found the end of the code names (4)");
    }
    ASSERT_TRUE(editor.createdLevel());
    const auto& tiles = editor.createdLevel()->children();
    ASSERT_EQ(tiles.size(), 5u) << "the four set tiles and the one that failed";
    EXPECT_EQ(tiles[3]->GetComponent<Tiles>()->CreateCodeName(), "2,1,0");

    // A bad code name is named by its tile too.
    try {
        editor.SetLevelByGoogleSheet("0,0,0/2,7,0", 1, 2);
        ADD_FAILURE() << "colour 7 was accepted";
    } catch (const TileLevelError& e) {
        EXPECT_EQ(std::string(e.what()), "B1: car colour 7 has no car model (there are 4)");
    }
}

TEST_F(TileGridTest, GeneratorBuildsFromLevelDataAndKeepsItsGridWithoutOne) {
    assets.Add("7", 2, 1, "2,0,0/4,0,0");
    LevelGenerator& generator = NewGenerator();
    generator.SetLevelData("7");
    ASSERT_TRUE(generator.createdLevel());
    const engine::Ref<engine::Object> grid = generator.createdLevel();
    EXPECT_EQ(generator.OverrideLevel()->LevelCodeNames, "2,0,0/4,0,0");

    generator.SetLevelData("no-such-level");
    EXPECT_FALSE(generator.LevelData);
    EXPECT_EQ(generator.createdLevel(), grid) << "the previous grid stays";
    EXPECT_EQ(grid->children().size(), 2u);
    EXPECT_FALSE(generator.OverrideLevel()) << "no level data in use to take the counts from";
}

TEST_F(TileGridTest, RecordsOfGridsWithoutTilesAreEmpty) {
    LevelEditor& editor = NewEditor();
    EXPECT_FALSE(editor.SaveLevel()) << "no grid yet";
    editor.CreateLevel();  // 0 x 0
    ASSERT_TRUE(editor.SaveLevel());
    EXPECT_EQ(editor.SaveLevel()->LevelCodeNames, "");

    // Named after the level data assets there are: two, so this is the third.
    assets.Add("1", 1, 1, "0,0,0");
    assets.Add("2", 1, 1, "0,0,0");
    EXPECT_EQ(editor.SaveLevel()->name, "Level-3");
}

TEST_F(TileGridTest, NewerGeneratorReplacesTheOlder) {
    LevelGenerator& older = NewGenerator();
    const engine::Ref<LevelGenerator> olderRef = &older;
    EXPECT_EQ(LevelGenerator::Instance, &older);
    LevelGenerator& newer = NewGenerator();
    EXPECT_EQ(LevelGenerator::Instance, &newer);
    w.Frame();
    EXPECT_FALSE(olderRef) << "the older component is destroyed";
    EXPECT_EQ(LevelGenerator::Instance, &newer);
}

}  // namespace
