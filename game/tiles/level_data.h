#pragma once
#include <string>

/// A tile level as it is stored: a grid of HorizontalTileCount columns and
/// VerticalTileCount rows, and one tile code name per tile (see Tiles), joined
/// with "/" row by row from the first (far) row, left to right within a row.
/// The code name of row r, column c is entry r * HorizontalTileCount + c.
///
/// A plain value: the content pack keeps one per level under
/// "LevelScriptable/Level-<name>", and the builders make fresh ones from a
/// grid.
struct LevelData {
    int HorizontalTileCount = 0;
    int VerticalTileCount = 0;
    std::string LevelCodeNames;

    /// The asset's name ("Level-3"); not part of the stored fields, the file
    /// name carries it.
    std::string name;
};
