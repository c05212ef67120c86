#pragma once
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/simple_follow.h"
#include "game/persistence/data_manager_facade_adapter.h"
#include "game/persistence/game_data.h"

/// Loads the saved graph into GlobalVariables::GameData when the game scene
/// starts and writes the file at the game's save points (first launch, next
/// level, manual level load, reset of all progress, application pause and
/// quit).
///
/// A save is never lost to a failed read. Only a missing file starts fresh
/// data that is saved at once. A file whose bytes are not a save is kept
/// aside (see KeepAside) before fresh data is written. A file that cannot be
/// opened or read (permissions, an I/O error, no descriptors left) is left
/// alone: the game plays on fresh data in memory and does not write the file
/// until a later load has read it or the player resets all progress.
///
/// One per game scene: a second one created while the first lives switches
/// its object off and destroys it. Its start step must run before any start
/// step that reads GlobalVariables::GameData; kExecutionOrder sees to that.
class SaveLoadController : public engine::Component {
  public:
    static constexpr const char* kFileName = "GameData";
    /// Starts before every component that reads the saved data (the level
    /// manager, the state listeners) and before the first state is entered.
    static constexpr int kExecutionOrder = -200;

    /// The live controller; none before the first one is created and after it is destroyed.
    static inline engine::Ref<SaveLoadController> Instance;

    SaveLoadController() = default;
    /// Saves through `fileSystem` (which must outlive the controller) in `folder` (tests).
    SaveLoadController(Dovra::SaveLoadManager::FileSystem& fileSystem, std::string folder);

    // Editor-set (the scene assembly fills these before the creation step):
    // the sources of the camera defaults captured on the first launch.
    engine::Ref<CameraParentController> FreeCameraParentController;
    engine::Ref<CameraFollow> FreeCameraCameraFollow;
    engine::Ref<SimpleFollow> TargetCameraRunningState;

    /// The saved graph, or - when the file is missing, unreadable or holds no
    /// graph - the graph this controller already holds, or else fresh data
    /// (saved at once unless the file could not be read; see the class
    /// comment). Every failure writes one "Game Data Loading Error = " line,
    /// which says what became of the file.
    std::shared_ptr<GameData> LoadGameData();
    /// Writes GlobalVariables::GameData to the save file. Does nothing while
    /// no graph is loaded. Throws Dovra::SaveLoadManager::SaveFileError when
    /// the file cannot be written, or must not be while it could not be read;
    /// the graph in memory stays as it was.
    void SaveGameData();
    /// True while the save file could not be read and is kept from writes.
    bool IsSaveFileHeld() const { return _saveFileHeld; }
    /// Fresh data with the camera defaults of the current settings; saved at
    /// once, and every key of the preference store is deleted. When the save
    /// cannot be written (a full disk, a read-only folder) nothing is reset:
    /// one "Game Data Saving Error = " line, the old graph stays in play and
    /// false is returned.
    bool ResetAllProgress();
    /// SaveGameData for the save points that have no caller to tell: a
    /// failure writes one "Game Data Saving Error = " line and the game goes on
    /// with the graph in memory (the next save point tries again).
    void SaveGameDataOrLog();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    std::shared_ptr<GameData> CreateInitialGameData(bool isReset);

    DataManagerFacadeAdapter Facade;
    std::shared_ptr<GameData> _gameData;
    bool _saveFileHeld = false;
};
