#pragma once
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/tiles/level_data.h"

/// Builds the tile grid of a level from its level data. The level manager
/// hands it every level it places while its level editor object is set and
/// active (the generator installs that hook when it is created).
///
/// Keeps only the grid it built last, at the scene's root, and destroys it at
/// once before building another.
class LevelGenerator : public engine::Component {
  public:
    /// Where the level data of the level named N is found: this + N.
    static constexpr const char* kLevelDataPath = "LevelScriptable/Level-";

    /// The generator created last: a newer one destroys the older component
    /// when it is created.
    static inline engine::Ref<LevelGenerator> Instance;

    // Editor-set (the scene assembly fills these before the creation step).
    /// The tile object template.
    engine::Template SampleTile;
    /// The level data in use; editor-set or loaded by SetLevelData.
    std::optional<::LevelData> LevelData;

    /// Loads the level data "LevelScriptable/Level-" + levelIndex (none when
    /// there is no such asset), then GenerateLevel().
    void SetLevelData(const std::string& levelIndex);
    /// With no level data does nothing (the grid built before stays).
    /// Otherwise replaces the grid by one built from LevelData. Throws
    /// TileLevelError for a code-name text shorter than the grid or a code
    /// name that does not read; the tiles placed before the bad one stay.
    void GenerateLevel();
    /// The grid turned back into level data with the counts of the level
    /// data in use; none when no grid exists or no level data is in use.
    /// Storing it is left to the caller.
    std::optional<::LevelData> OverrideLevel() const;

    /// The grid built last, or none.
    engine::Ref<engine::Object> createdLevel() const { return CreatedLevel; }

  protected:
    void OnCreate() override;

  private:
    engine::Ref<engine::Object> CreatedLevel;
};
