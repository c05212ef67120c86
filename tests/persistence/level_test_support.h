#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/platform/resources.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/simple_follow.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/log_manager.h"
#include "game/persistence/remote_config_boot_handover.h"
#include "game/persistence/remote_config_controller.h"
#include "game/persistence/save_load_controller.h"
#include "tests/support/fixture_world.h"

namespace level_test {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;

/// Level templates "Levels/Level-<name>" whose copies are named after the
/// name; removed from the registry again on destruction.
class LevelTemplates {
  public:
    LevelTemplates() = default;
    explicit LevelTemplates(const std::vector<std::string>& names) {
        for (const auto& n : names) Add(n);
    }
    ~LevelTemplates() {
        for (const auto& p : paths_) engine::Resources::Remove(p);
    }
    LevelTemplates(const LevelTemplates&) = delete;
    LevelTemplates& operator=(const LevelTemplates&) = delete;

    /// `build` runs when a copy is placed (after the default naming).
    void Add(const std::string& name, std::function<void(engine::Object&)> build = nullptr) {
        paths_.push_back("Levels/Level-" + name);
        engine::Resources::Add(paths_.back(), engine::Template{name, std::move(build)});
    }

  private:
    std::vector<std::string> paths_;
};

struct SceneOptions {
    std::vector<std::string> levels = {"1", "2", "3", "4", "5"};
    int repeatFrom = 0;
    int startingLevel = 1;
    LevelManager::BuildTypes build = LevelManager::BuildTypes::DEVELOPMENT;
};

/// The game-scene objects a level test needs, made in one scene: the state
/// machine, the save/load controller with its camera sources, the development
/// log and the level manager under test.
struct GameSceneParts {
    GameStateController* states = nullptr;
    GameStateManager* manager = nullptr;
    SaveLoadController* saver = nullptr;
    LevelManager* levels = nullptr;
    engine::Object* environment = nullptr;
};

/// What the scene objects refer to and must outlive them.
struct SceneAssets {
    std::deque<GameStateDataScriptable> records;
    SimpleFollow runningState;
};

inline GameSceneParts BuildGameScene(engine::Scene& scene, const SceneOptions& options,
                                     SceneAssets& assets) {
    GameSceneParts parts;
    engine::Object& flow = scene.CreateObject("GameFlow");
    parts.states = flow.AddComponent<GameStateController>();
    parts.states->GameStateData = &assets.records.emplace_back();
    parts.manager = flow.AddComponent<GameStateManager>();

    engine::Object& camera = scene.CreateObject("FreeCamera");
    parts.saver = scene.CreateObject("Save").AddComponent<SaveLoadController>();
    parts.saver->FreeCameraParentController = camera.AddComponent<CameraParentController>();
    parts.saver->FreeCameraCameraFollow = camera.AddComponent<CameraFollow>();
    parts.saver->TargetCameraRunningState = &assets.runningState;

    parts.environment = &scene.CreateObject("Environment");
    engine::Object& levelObject = scene.CreateObject("Levels");
    levelObject.AddComponent<LogManager>();
    parts.levels = levelObject.AddComponent<LevelManager>();
    parts.levels->LevelResourcePaths = options.levels;
    parts.levels->RepeatStartingLevel = options.repeatFrom;
    parts.levels->_levelNumber = options.startingLevel;
    parts.levels->BuildType = options.build;
    parts.levels->EnvironmentPosition = parts.environment;
    return parts;
}

/// A fresh world holding one game scene. Construction runs the creation
/// steps; Start() runs the first frame (the start steps), so a test can write
/// a save file or change fields in between.
class LevelScene {
  public:
    explicit LevelScene(const SceneOptions& options = {}) {
        GlobalVariables::GameData.reset();
        GlobalVariables::StartingLevelFromSettingsPanel = 0;
        engine::World::Build build(w.world);
        parts_ = BuildGameScene(w.world.DefaultScene(), options, assets_);
    }

    void Start() { w.Frame(); }

    LevelManager& levels() const { return *parts_.levels; }
    SaveLoadController& saver() const { return *parts_.saver; }
    GameStates State() const { return parts_.states->GameStateData->CurrentGameState; }
    engine::Object& environment() const { return *parts_.environment; }

    /// The name of the level placed under the environment (copies awaiting
    /// destruction do not count), or "" when none is.
    std::string PlacedLevel() const {
        std::string found;
        for (const auto& child : parts_.environment->children())
            if (!child->IsPendingDestroy()) found += (found.empty() ? "" : ",") + child->name();
        return found;
    }

    /// The save file as it is on disk now.
    std::shared_ptr<GameData> SavedGame() const {
        return Dovra::SaveLoadManager::DataManager().LoadData<GameData>(
            SaveLoadController::kFileName);
    }

  private:
    SceneAssets assets_;  // outlives the world, whose objects refer to it

  public:
    testing_support::FixtureWorld w;

  private:
    GameSceneParts parts_;
};

/// Stands in for the service start-up of the boot scene: asks the controller
/// to fetch on every frame, as the start-up does once its service is ready.
class FetchEveryFrame : public engine::Component {
  protected:
    void OnUpdate() override {
        if (RemoteConfigController* c = RemoteConfigController::Instance.Get())
            c->GetRemoteConfigValues();
    }
};

struct BootOptions {
    bool remoteOn = false;
    std::shared_ptr<IRemoteConfigService> service = nullptr;  // none: the local backend
    bool withController = true;
    float waitSeconds = 10;
};

/// The boot scene: the remote configuration controller, the handover and
/// the per-frame fetch.
inline void BuildBootScene(engine::Scene& scene, const BootOptions& options) {
    engine::Object& boot = scene.CreateObject("Boot");
    if (options.withController) {
        engine::Object& remote = scene.CreateObject("RemoteConfig");
        auto* controller = remote.AddComponent<RemoteConfigController>();
        controller->IsRemoveConfigActive = options.remoteOn;
        controller->Service = options.service;
    }
    boot.AddComponent<BootSceneHandover>()->RemoteConfigWaitSeconds = options.waitSeconds;
    boot.AddComponent<FetchEveryFrame>();
}

}  // namespace level_test
