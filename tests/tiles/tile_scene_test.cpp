#include "scenes/tile_scene.h"

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "game/persistence/global_variables.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/level_generator.h"
#include "game/tiles/tile_level_files.h"
#include "tests/support/fixture_world.h"
#include "tests/tiles/tile_test_support.h"

namespace {

std::vector<LevelData> TwoLevels() {
    return {{2, 1, "2,0,0/4,0,0", "Level-1"}, {1, 3, "1,0,0/3,0,0/2,3,1", "Level-2"}};
}

class TileSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalVariables::GameData.reset();
        for (const char* path : {"LevelScriptable/Level-1", "LevelScriptable/Level-2",
                                 "Levels/Level-1", "Levels/Level-2"})
            assets.Track(path);
    }
    scenes::TileSceneObjects Build(const std::vector<LevelData>& levels) {
        engine::World::Build build(w.world);
        return scenes::BuildTileScene(w.world.DefaultScene(), levels);
    }

    tile_test::LevelAssets assets;  // outlives the world
    testing_support::FixtureWorld w;
};

TEST_F(TileSceneTest, PlacedLevelsGetTheirGridWhileTheEditorObjectIsActive) {
    scenes::TileSceneObjects scene = Build(TwoLevels());
    w.Frame();
    ASSERT_TRUE(scene.generator->createdLevel());
    EXPECT_EQ(scene.generator->OverrideLevel()->LevelCodeNames, "2,0,0/4,0,0");

    scene.levels->LoadLevelManually(2);
    EXPECT_EQ(scene.generator->OverrideLevel()->LevelCodeNames, "1,0,0/3,0,0/2,3,1");

    // With the editor object switched off the level is placed without a grid.
    const engine::Ref<engine::Object> grid = scene.generator->createdLevel();
    scene.editorObject->SetActive(false);
    scene.levels->LoadLevelManually(1);
    EXPECT_EQ(scene.generator->createdLevel(), grid);
    EXPECT_EQ(scene.generator->OverrideLevel()->LevelCodeNames, "1,0,0/3,0,0/2,3,1");
}

TEST_F(TileSceneTest, ABrokenTileLevelIsLoggedAndTheQuizLevelStillPlaced) {
    Build({{2, 2, "2,0,0/4,0,0", "Level-1"}});
    w.Frame();
    EXPECT_TRUE(w.log.Contains(
        "LevelScriptable/Level-1: A2: expected a code name, found the end of the code names (2)"));
    EXPECT_TRUE(w.world.DefaultScene().Find("Environment/Level 1"));
}

TEST_F(TileSceneTest, ShippedTileLevelsLoadAndBuild) {
    const std::vector<LevelData> shipped =
        tile_level_files::LoadTileLevels(content::DefaultContentFolder());
    ASSERT_GE(shipped.size(), 2u);
    scenes::TileSceneObjects scene = Build(shipped);
    w.Frame();
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        scene.levels->LoadLevelManually(static_cast<int>(i) + 1);
        ASSERT_TRUE(scene.generator->OverrideLevel()) << shipped[i].name;
        EXPECT_EQ(scene.generator->OverrideLevel()->LevelCodeNames, shipped[i].LevelCodeNames);
    }
    EXPECT_EQ(w.log.Count("ERROR"), 0);
}

}  // namespace
