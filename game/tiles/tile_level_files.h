#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/tiles/level_data.h"
#include "game/tiles/tile_code_names.h"

// Tile level files: one JSON file per level in a "LevelScriptable/" folder,
// named "Level-<name>.json":
//   {"HorizontalTileCount": 3, "VerticalTileCount": 2,
//    "LevelCodeNames": "0,0,0/2,3,1/4,0,0/1,0,0/3,0,0/0,0,0"}
// with one tile code name (type,colour,locked) per tile, row by row from the
// far row, left to right. The game's own levels are such files under the
// content pack; the tile tool reads and writes them one at a time.

namespace tile_level_files {

/// The folder (of a content pack) that holds the tile levels.
inline constexpr const char* kTileLevelFolder = "LevelScriptable";

/// The largest level file read. A 1,000 x 1,000 level takes about 6 MB.
inline constexpr std::size_t kMaxLevelFileBytes = 16 * 1024 * 1024;

/// A level file that cannot be read or used. The message names the file and
/// the entry: "LevelScriptable/Level-2.json: B2: expected a car colour 0 to
/// 3, found "2,7,0"".
class LevelFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads one level file's text. `fileName` names the file in messages and
/// gives the level its name (its last part without ".json", "Level-3").
/// Checks the keys, both counts (1 to kMaxTileCount), and the code names with
/// the TileGridReader's rules: one known code name per tile, no more, no
/// fewer. The first fault throws LevelFileError naming the file and the
/// entry, cells as the sheet names them.
LevelData ParseTileLevel(std::string_view fileText, const std::string& fileName);

/// Reads and checks the level file `file` (ParseTileLevel): a regular file
/// (a link at the name is not followed) of at most kMaxLevelFileBytes, never
/// a FIFO or a device, so nothing blocks. Throws LevelFileError naming the
/// file and the first bad entry.
LevelData ReadLevelFile(const std::string& file);

/// Reads every "Level-*.json" of `folder` / kTileLevelFolder, in name order;
/// none when there is no such folder. Throws LevelFileError for the first
/// file that cannot be read or used, or for a file in the folder not named
/// "Level-<name>.json" with a plain name.
std::vector<LevelData> LoadTileLevels(const std::filesystem::path& folder);

/// The file text of `level`, as ParseTileLevel reads it back.
std::string TileLevelToJson(const LevelData& level);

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

}  // namespace tile_level_files
