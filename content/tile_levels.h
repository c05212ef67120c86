#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/tile_code_names.h"

// Tile levels: one JSON file per level under the content pack's
// "LevelScriptable/" folder, named "Level-<name>.json":
//   {"HorizontalTileCount": 3, "VerticalTileCount": 2,
//    "LevelCodeNames": "0,0,0/2,3,1/4,0,0/1,0,0/3,0,0/0,0,0"}
// with one tile code name (type,colour,locked) per tile, row by row from the
// far row, left to right.

namespace content {

/// The folder of the content pack that holds the tile levels.
inline constexpr const char* kTileLevelFolder = "LevelScriptable";

/// One tile level as its file holds it. `name` is the file's name without
/// ".json" ("Level-3"), which is also its resource name under
/// "LevelScriptable/".
struct TileLevel {
    std::string name;
    int horizontalTileCount = 0;
    int verticalTileCount = 0;
    std::string levelCodeNames;
};

/// Reads one tile level file's text. `fileName` names the file in messages
/// and gives the level its name (its last part without ".json"). Checks the
/// keys, both counts (1 to kMaxTileCount), and the code names with the
/// TileGridReader's rules: one known code name per tile, no more, no fewer.
/// The first fault throws ContentError naming the file and the entry, cells
/// as the sheet names them: "LevelScriptable/Level-2.json: B2: expected a
/// car colour 0 to 3, found "2,7,0"".
TileLevel ParseTileLevel(std::string_view json, const std::string& fileName);

/// Reads every "Level-*.json" of `folder` / "LevelScriptable", in name order;
/// none when there is no such folder. Throws ContentError for the first file
/// that cannot be read or used, or for a file in the folder not named
/// "Level-<name>.json" with a plain name.
std::vector<TileLevel> LoadTileLevels(const std::filesystem::path& folder);

/// The file text of `level`, as ParseTileLevel reads it back.
std::string TileLevelToJson(const TileLevel& level);

/// The file text of a level around its code names, for writing a large
/// level without copying them: before + code names + after. Valid for code
/// names that need no JSON escaping, as TileGridReader::CodeNames() gives.
struct TileLevelJsonFrame {
    std::string before;
    std::string after;
};
TileLevelJsonFrame TileLevelJsonAround(int horizontalTileCount, int verticalTileCount);

/// Whether `fileName`'s last part is "Level-<name>.json" with a name of 1 to
/// 64 letters, digits, '-' or '_'.
bool IsTileLevelFileName(std::string_view fileName);

}  // namespace content
