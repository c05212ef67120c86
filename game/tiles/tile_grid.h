#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/tiles/level_data.h"

class Tiles;

/// The grid layout every tile builder shares.
namespace tile_grid {

/// Splits at every "/", keeping empty entries ("a//b" has three).
std::vector<std::string> SplitCodeNames(const std::string& text);

/// Builds a grid of `columns` x `rows` copies of `sampleTile`:
///  1. the grid `createdLevel` built before is destroyed at once;
///  2. a new empty grid object is made at local position (0, 0, 0), at the
///     scene root;
///  3. for row r = 0 .. rows - 1 and column c = 0 .. columns - 1 a copy of the
///     tile is made as the grid's child at x = sx (1 - columns) / 2 + sx c,
///     y = 0, z = sz (rows - 1) / 2 - sz r, where (sx, sz) are the x and z of
///     the tile template's own scale; then `setUp(tile, r * columns + c)` runs
///     (it may throw: the tiles placed so far stay).
/// The grid is centred on its origin, row 0 at the largest z, column 0 at the
/// smallest x; no tiles when either count is 0 or less. `createdLevel` is the
/// new grid when this returns or throws.
void Build(engine::Scene& scene, engine::Ref<engine::Object>& createdLevel,
           const engine::Template& sampleTile, int columns, int rows,
           const std::function<void(Tiles& tile, int index)>& setUp);

/// Code names for SetTileByCodeName: entry `index` of `codeNames`, applied to
/// `tile`; a missing entry or a code name that does not read throws
/// TileLevelError naming the tile's cell as a sheet does ("C2").
void ApplyCodeName(Tiles& tile, const std::vector<std::string>& codeNames, int index, int columns);

/// The code names of the grid's tiles, in child order, joined with "/"; empty
/// for a grid without tiles.
std::string CodeNamesOf(const engine::Object& grid);

}  // namespace tile_grid
