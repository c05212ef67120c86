#include "game/tiles/level_generator.h"

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/platform/resources.h"
#include "game/persistence/level_manager.h"
#include "game/tiles/tile_grid.h"
#include "game/tiles/tiles.h"

namespace {

/// What the level manager calls for each placed level while its level editor
/// object is active. A level whose grid cannot be built is logged, so the
/// quiz level itself is still placed.
void BuildTileLevel(const std::string& levelName) {
    LevelGenerator* generator = LevelGenerator::Instance.Get();
    if (!generator) {
        engine::Log::Error("No tile level generator to build tile level \"" + levelName + "\"");
        return;
    }
    try {
        generator->SetLevelData(levelName);
    } catch (const TileLevelError& e) {
        engine::Log::Error(std::string(LevelGenerator::kLevelDataPath) + levelName + ": " +
                           e.what());
    }
}

}  // namespace

void LevelGenerator::OnCreate() {
    if (LevelGenerator* older = Instance.Get(); older && older != this) world().Destroy(*older);
    Instance = this;
    LevelManager::TileLevelHook = BuildTileLevel;
}

void LevelGenerator::SetLevelData(const std::string& levelIndex) {
    const std::string path = kLevelDataPath + levelIndex;
    const ::LevelData* found = engine::Resources::Load<::LevelData>(path);
    if (found)
        LevelData = *found;
    else
        LevelData.reset();
    GenerateLevel();
}

void LevelGenerator::GenerateLevel() {
    if (!LevelData) return;
    const ::LevelData data = *LevelData;  // the build must not see a change midway
    const std::vector<std::string> codeNames = tile_grid::SplitCodeNames(data.LevelCodeNames);
    const int columns = data.HorizontalTileCount;
    tile_grid::Build(object().scene() ? *object().scene() : world().DefaultScene(), CreatedLevel,
                     SampleTile, columns, data.VerticalTileCount, [&](Tiles& tile, int index) {
                         tile_grid::ApplyCodeName(tile, codeNames, index, columns);
                     });
}

std::optional<::LevelData> LevelGenerator::OverrideLevel() const {
    if (!CreatedLevel || !LevelData) return std::nullopt;
    ::LevelData record;
    record.HorizontalTileCount = LevelData->HorizontalTileCount;
    record.VerticalTileCount = LevelData->VerticalTileCount;
    record.LevelCodeNames = tile_grid::CodeNamesOf(*CreatedLevel);
    record.name = LevelData->name;
    return record;
}
