#include "game/tiles/level_editor.h"

#include <string_view>

#include "engine/loop/world.h"
#include "engine/platform/resources.h"
#include "game/tiles/tile_grid.h"
#include "game/tiles/tiles.h"

namespace {

constexpr std::string_view kLevelDataFolder = "LevelScriptable/";

int CountLevelDataAssets() {
    int count = 0;
    for (const auto& [path, value] : engine::Resources::Registry())
        if (path.starts_with(kLevelDataFolder) && engine::Resources::Load<LevelData>(path)) ++count;
    return count;
}

}  // namespace

engine::Scene& LevelEditor::TargetScene() const {
    return object().scene() ? *object().scene() : world().DefaultScene();
}

void LevelEditor::SetLevelByGoogleSheet(const std::string& SheetData, int RowCount,
                                        int ColumnCount) {
    const std::vector<std::string> codeNames = tile_grid::SplitCodeNames(SheetData);
    tile_grid::Build(TargetScene(), CreatedLevel, SampleTile, ColumnCount, RowCount,
                     [&](Tiles& tile, int index) {
                         tile_grid::ApplyCodeName(tile, codeNames, index, ColumnCount);
                     });
}

void LevelEditor::CreateLevel() {
    tile_grid::Build(TargetScene(), CreatedLevel, SampleTile, HorizontalTileCount,
                     VerticalTileCount, nullptr);
}

std::optional<LevelData> LevelEditor::SaveLevel() const {
    if (!CreatedLevel) return std::nullopt;
    LevelData record;
    record.HorizontalTileCount = HorizontalTileCount;
    record.VerticalTileCount = VerticalTileCount;
    record.LevelCodeNames = tile_grid::CodeNamesOf(*CreatedLevel);
    record.name = "Level-" + std::to_string(CountLevelDataAssets() + 1);
    return record;
}
