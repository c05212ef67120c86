#pragma once
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "game/persistence/level_manager.h"
#include "game/tiles/level_data.h"

class LevelEditor;
class LevelGenerator;
class ReadGoogleSheet;

namespace scenes {

/// The tile levels as level data assets "LevelScriptable/<name>" (replacing
/// any of the same name).
void RegisterTileLevels(const std::vector<LevelData>& levels);

/// The parts of a built tile scene that callers drive or look at.
struct TileSceneObjects {
    engine::Ref<LevelManager> levels;
    engine::Ref<LevelGenerator> generator;
    engine::Ref<LevelEditor> editor;
    /// Beside the editor, for reading a grid from a spreadsheet by hand.
    engine::Ref<ReadGoogleSheet> sheetReader;
    /// The object of the level editor; the level manager builds tile grids
    /// while it is active.
    engine::Ref<engine::Object> editorObject;
    engine::Ref<engine::Camera> camera;
};

/// A small scene for tile levels: a level manager whose level list is the
/// tile levels (the level named N for the file "Level-N"), the level editor
/// object (active, with its LevelEditor and a ReadGoogleSheet whose key and
/// host come from the program's settings when a read starts), the level
/// generator, and a camera
/// looking straight down from above the far side's top, framing the largest
/// grid. Each placed level gets its tile grid through the level manager's
/// tile hook. Registers the levels' data assets and, for names that have
/// none, empty quiz level templates, so the manager has something to place.
/// Sets up fresh in-memory game data when none is loaded; nothing is saved.
/// Runs inside a world build, so every field is set before any creation step.
TileSceneObjects BuildTileScene(engine::Scene& scene, const std::vector<LevelData>& levels);

/// Puts `camera` above the centre of a columns x rows grid of unit tiles,
/// looking straight down with the far row at the top of the picture, high
/// enough that the whole grid and a small margin fit the picture.
void FrameTileGrid(engine::Camera& camera, int columns, int rows);

}  // namespace scenes
