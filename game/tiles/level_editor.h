#pragma once
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/tiles/level_data.h"

/// Builds tile grids for editing: an empty grid of a chosen size, or a
/// filled one from spreadsheet cells (ReadGoogleSheet), and turns the grid
/// back into level data. Keeps only the grid it built last, at the scene's
/// root, and destroys it at once before building another.
class LevelEditor : public engine::Component {
  public:
    // Editor-set (the scene assembly or the tile tool fills these).
    /// The tile object template.
    engine::Template SampleTile;
    int HorizontalTileCount = 0;
    int VerticalTileCount = 0;

    /// Builds a ColumnCount x RowCount grid and gives the tile of row r,
    /// column c code name number r * ColumnCount + c of SheetData split at
    /// every "/". Throws TileLevelError for a text shorter than the grid or a
    /// code name that does not read; the tiles placed before it stay.
    void SetLevelByGoogleSheet(const std::string& SheetData, int RowCount, int ColumnCount);

    /// An editing step: a HorizontalTileCount x VerticalTileCount grid whose
    /// tiles keep the template's own state.
    void CreateLevel();
    /// An editing step: the grid as level data with the editor's counts,
    /// named "Level-" and one more than the level data assets under
    /// "LevelScriptable/"; none when no grid exists. Storing it is left to
    /// the caller.
    std::optional<LevelData> SaveLevel() const;

    /// The grid built last, or none.
    engine::Ref<engine::Object> createdLevel() const { return CreatedLevel; }

  private:
    engine::Scene& TargetScene() const;

    engine::Ref<engine::Object> CreatedLevel;
};
