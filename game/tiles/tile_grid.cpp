#include "game/tiles/tile_grid.h"

#include "engine/loop/world.h"
#include "engine/scene/transform.h"
#include "game/tiles/tile_code_names.h"
#include "game/tiles/tiles.h"

namespace tile_grid {

std::vector<std::string> SplitCodeNames(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = text.find('/', from);
        entries.push_back(text.substr(from, slash - from));
        if (slash == std::string::npos) return entries;
        from = slash + 1;
    }
}

void Build(engine::Scene& scene, engine::Ref<engine::Object>& createdLevel,
           const engine::Template& sampleTile, int columns, int rows,
           const std::function<void(Tiles& tile, int index)>& setUp) {
    engine::World& world = scene.world();
    if (createdLevel) world.DestroyImmediate(*createdLevel);
    engine::Object& grid = scene.CreateObject("Level");
    grid.transform().SetLocalPosition(engine::Vector3::Zero());
    createdLevel = &grid;

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            engine::Object& tile = world.Instantiate(sampleTile, &grid.transform());
            // Every copy carries the template's own scale, which spaces the tiles.
            const engine::Vector3 scale = tile.transform().localScale();
            tile.transform().SetLocalPosition(
                {scale.x * static_cast<float>(1 - columns) * 0.5f + scale.x * static_cast<float>(c),
                 0,
                 scale.z * static_cast<float>(rows - 1) * 0.5f - scale.z * static_cast<float>(r)});
            Tiles* tiles = tile.GetComponent<Tiles>();
            if (!tiles)
                throw TileLevelError("the tile template \"" + sampleTile.name +
                                     "\" has no Tiles component");
            if (setUp) setUp(*tiles, r * columns + c);
        }
}

void ApplyCodeName(Tiles& tile, const std::vector<std::string>& codeNames, int index, int columns) {
    const std::string where = tile_code_names::CellName(index / columns, index % columns);
    if (index < 0 || static_cast<std::size_t>(index) >= codeNames.size())
        throw TileLevelError(where + ": expected a code name, found the end of the code names (" +
                             std::to_string(codeNames.size()) + ")");
    try {
        tile.SetTileByCodeName(codeNames[static_cast<std::size_t>(index)]);
    } catch (const TileLevelError& e) {
        throw TileLevelError(where + ": " + e.what());
    }
}

std::string CodeNamesOf(const engine::Object& grid) {
    std::string text;
    bool first = true;
    for (const auto& child : grid.children()) {
        const Tiles* tile = child->GetComponent<Tiles>();
        if (!tile) continue;
        if (!first) text += '/';
        text += tile->CreateCodeName();
        first = false;
    }
    return text;
}

}  // namespace tile_grid
