#include "scenes/tile_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/platform/resources.h"
#include "engine/render/light.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/log_manager.h"
#include "game/persistence/save_tool.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/level_generator.h"
#include "game/tiles/read_google_sheet.h"
#include "game/tiles/tile_level_files.h"
#include "game/tiles/tile_template.h"

namespace scenes {
namespace {

constexpr std::string_view kLevelFilePrefix = "Level-";
constexpr const char* kQuizLevelPath = "Levels/Level-";
/// Picture margin around the grid, in tiles.
constexpr float kFrameMargin = 0.6f;

/// The level manager's name of a tile level: "3" for "Level-3".
std::string ManagerName(const LevelData& level) {
    return level.name.starts_with(kLevelFilePrefix) ? level.name.substr(kLevelFilePrefix.size())
                                                    : level.name;
}

}  // namespace

void RegisterTileLevels(const std::vector<LevelData>& levels) {
    for (const LevelData& level : levels) {
        // Where the generator looks for the level manager's name, also for a
        // file not named "Level-<name>.json" (a fetched or hand-named one).
        engine::Resources::Add(std::string(tile_level_files::kTileLevelFolder) + "/" +
                                   std::string(kLevelFilePrefix) + ManagerName(level),
                               LevelData(level));
    }
}

void FrameTileGrid(engine::Camera& camera, int columns, int rows) {
    const float width = static_cast<float>(std::max(columns, 1)) + 2 * kFrameMargin;
    const float depth = static_cast<float>(std::max(rows, 1)) + 2 * kFrameMargin;
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::kDegToRad);
    const float aspect = camera.aspect();
    // Far enough that both the depth (vertical) and the width fit; the tops
    // of the models stand a little closer than the floor.
    const float height = std::max(depth * 0.5f / tanHalf, width * 0.5f / (tanHalf * aspect)) + 1;
    camera.transform().SetPosition({0, height, 0});
    camera.transform().SetEulerAngles({90, 0, 0});
}

TileSceneObjects BuildTileScene(engine::Scene& scene, const std::vector<LevelData>& levels) {
    engine::World& world = scene.world();
    engine::World::Build build(world);
    TileSceneObjects out;
    RegisterTileLevels(levels);
    if (!GlobalVariables::GameData)
        GlobalVariables::GameData = std::make_shared<GameData>(save_tool::NewGameData());

    engine::Object& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::kMainCameraTag;
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->backgroundColor = {0.07f, 0.08f, 0.1f, 1};
    int columns = 1, rows = 1;
    for (const LevelData& level : levels) {
        columns = std::max(columns, level.HorizontalTileCount);
        rows = std::max(rows, level.VerticalTileCount);
    }
    FrameTileGrid(*camera, columns, rows);
    out.camera = camera;

    engine::Object& lightObject = scene.CreateObject("Light");
    lightObject.transform().SetEulerAngles({60, -30, 0});
    lightObject.AddComponent<engine::Light>();

    engine::Object& editorObject = scene.CreateObject("LevelEditor");
    auto* editor = editorObject.AddComponent<LevelEditor>();
    editor->SampleTile = tile_template::TileTemplate();
    out.editor = editor;
    out.editorObject = &editorObject;
    out.sheetReader = editorObject.AddComponent<ReadGoogleSheet>();

    auto* generator = scene.CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator->SampleTile = tile_template::TileTemplate();
    out.generator = generator;

    engine::Object& environment = scene.CreateObject("Environment");
    engine::Object& levelObject = scene.CreateObject("LevelManager");
    levelObject.AddComponent<LogManager>();
    auto* manager = levelObject.AddComponent<LevelManager>();
    for (const LevelData& level : levels) {
        const std::string name = ManagerName(level);
        manager->LevelResourcePaths.push_back(name);
        const std::string path = kQuizLevelPath + name;
        if (!engine::Resources::Load<engine::Template>(path))
            engine::Resources::Add(path, engine::Template{"Level " + name, nullptr});
    }
    manager->EnvironmentPosition = &environment;
    manager->LevelEditor = &editorObject;
    out.levels = manager;
    return out;
}

}  // namespace scenes
