/*
 * Holds the game's saved graph and moves it between memory and the save file. The start step loads
 * or creates the graph and publishes it through GlobalVariables::GameData, so the game and this
 * controller share one object; saving takes that global pointer back and writes what it names.
 * _saveFileHeld links the two directions: a load that could not read the file sets it, and saving
 * then refuses to write. SaveGameData throws on failure, while the pause and quit steps go through
 * the variant that logs instead.
 */
#include "game/persistence/save_load_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/save_stream.h"

namespace {

Vector3DataType ToData(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// Takes the common base class, so any standard exception a save raises ends as one log line.
void LogSavingError(const std::exception& e) {
    engine::Log::Info(std::string("Game Data Saving Error = ") + e.what());
}

}  // namespace

SaveLoadController::SaveLoadController(Dovra::SaveLoadManager::FileSystem& fileSystem,
                                       std::string folder)
    : Facade(fileSystem, std::move(folder)) {}

void SaveLoadController::OnCreate() {
    // A duplicate leaves before the assignment below, so Instance goes on naming the first
    // controller.
    if (Instance && Instance.Get() != this) {
        object().SetActive(false);
        world().Destroy(object());
        return;
    }
    Instance = this;
}

void SaveLoadController::OnStart() {
    _gameData = LoadGameData();
    // Copies the pointer, not the graph: changes made through the global are what the next save
    // writes.
    GlobalVariables::GameData = _gameData;
}

// Updates _gameData but not GlobalVariables::GameData; OnStart publishes the result, and any other
// caller has to do so itself.
std::shared_ptr<GameData> SaveLoadController::LoadGameData() {
    enum class Failure { Missing, NotASave, Unreadable } failure;
    std::string error;
    try {
        // A first start has no save: it learns so without an exception.
        std::string missing;
        std::shared_ptr<GameData> loaded = Facade.LoadIfPresent<GameData>(kFileName, missing);
        if (missing.empty()) {
            // A stream with a null root loads without an error but gives no graph. The throw lands
            // in the first handler below, so such a file is treated as not being a save.
            if (!loaded)
                throw Dovra::SaveLoadManager::SaveFormatError(0,
                                                              "the save file holds no game data");
            _gameData = std::move(loaded);
            // A successful read lifts the hold, so saving works again.
            _saveFileHeld = false;
            return _gameData;
        }
        failure = Failure::Missing;
        error = std::move(missing);
    } catch (const Dovra::SaveLoadManager::SaveFormatError& e) {
        // SaveFormatError derives from std::runtime_error, so its handler must stand before the
        // general one; otherwise a damaged file would count as unreadable and never be set aside.
        failure = Failure::NotASave;
        error = e.what();
    } catch (const std::exception& e) {
        failure = Failure::Unreadable;
        error = e.what();
    }
    const std::string line = std::string("Game Data Loading Error = ") + error;
    // With a graph already in memory, a failed reload changes nothing: the file is neither moved
    // nor written, and the hold stays as it was.
    if (_gameData) {
        engine::Log::Info(line);
        return _gameData;
    }

    _gameData = CreateInitialGameData(false);
    if (failure == Failure::NotASave) {
        try {
            // KeepAside runs while the message is being built, so this line is logged only if the
            // file was really moved out of the way.
            engine::Log::Info(line + "; the file was kept as " + Facade.KeepAside(kFileName) +
                              " and the game starts afresh");
        } catch (const std::exception& e) {
            // The bad file is still in its place, so it is now handled as unreadable; otherwise
            // the save at the end would overwrite it.
            failure = Failure::Unreadable;
            engine::Log::Info(line + "; " + e.what());
        }
    }
    // A separate test, not an else, because the handler above may just have changed `failure`.
    if (failure == Failure::Unreadable) {
        _saveFileHeld = true;
        engine::Log::Info(line +
                          "; playing on fresh data in memory, and the save file is not written "
                          "until it can be read again or all progress is reset");
        return _gameData;
    }
    if (failure == Failure::Missing) engine::Log::Info(line);
    try {
        // Reached only when the file was missing or has been set aside. If this write fails, the
        // hold stays off and the next save point tries again.
        Facade.Save(*_gameData, kFileName);
    } catch (const std::exception& e) {
        LogSavingError(e);
    }
    return _gameData;
}

void SaveLoadController::SaveGameData() {
    // Before the start step there is nothing loaded to write, and writing
    // anything else would replace the player's progress.
    if (!GlobalVariables::GameData) return;
    // Throws instead of returning quietly, so a caller does not take the progress for saved.
    if (_saveFileHeld)
        throw Dovra::SaveLoadManager::SaveFileError(
            "the save file could not be read at start and is kept as it was; this game's "
            "progress is not saved");
    // Other code may have put a different graph in the global, so that one is adopted before
    // writing.
    _gameData = GlobalVariables::GameData;
    Facade.Save(*_gameData, kFileName);
}

void SaveLoadController::SaveGameDataOrLog() {
    try {
        SaveGameData();
    } catch (const std::exception& e) {
        LogSavingError(e);
    }
}

bool SaveLoadController::ResetAllProgress() {
    // These copies keep the old graph alive, so a failed reset can put back the very same object.
    const std::shared_ptr<GameData> old = _gameData;
    const std::shared_ptr<GameData> oldGlobal = GlobalVariables::GameData;
    const bool oldHeld = _saveFileHeld;
    // Must come before the global is replaced, because the new graph takes its camera defaults
    // from the settings still found there.
    _gameData = CreateInitialGameData(true);
    GlobalVariables::GameData = _gameData;
    // The player chose to drop progress: an unreadable file may go now.
    _saveFileHeld = false;
    try {
        // SaveGameData reads both the global and the hold, so both are set beforehand.
        SaveGameData();
    } catch (const std::exception& e) {
        // A full disk or a read-only folder: the old save stays on disk, so
        // the old progress stays in play too, rather than a reset that comes
        // undone at the next start.
        _gameData = old;
        GlobalVariables::GameData = oldGlobal;
        _saveFileHeld = oldHeld;
        engine::Log::Info(std::string("Game Data Saving Error = ") + e.what() +
                          "; all progress is kept as it was");
        return false;
    }
    // Deleted only after the save has succeeded, since the rollback above could not bring
    // preferences back.
    engine::Preferences::DeleteAll();
    return true;
}

void SaveLoadController::OnApplicationPause(bool paused) {
    // Only entering the pause saves; resuming writes nothing.
    if (paused) SaveGameDataOrLog();
}

void SaveLoadController::OnApplicationQuit() {
    SaveGameDataOrLog();
}

std::shared_ptr<GameData> SaveLoadController::CreateInitialGameData(bool isReset) {
    // A reset copies the stored defaults, not the player's current values: with FreeCameraSpeed at
    // 7 and its default at 5, the new graph gets 5. Without a loaded graph, a reset falls through
    // to the scene's cameras.
    if (isReset && GlobalVariables::GameData) {
        const SettingsData& s = GlobalVariables::GameData->Settings;
        return std::make_shared<GameData>(
            s.FreeCameraCameraMoveFactorDefault, s.FreeCameraMoveFactorDefault,
            s.FreeCameraPositionOffsetDefault, s.FreeCameraAnglesDefault, s.FreeCameraSpeedDefault,
            s.TargetCameraPosOffsetDefault, s.TargetCameraLookOffsetDefault,
            s.TargetCameraFollowSpeedDefault, s.TargetCameraLookSpeedDefault);
    }

    // A scene without one of the camera sources still gets usable defaults:
    // those of a freshly made rig, as if it kept its initial values.
    const CameraParentController freshParent;
    // The fresh rigs are locals of the whole function because the pointers below may refer to them
    // until the graph is built.
    const CameraFollow freshFollow;
    const SimpleFollow freshRunningState;
    const CameraParentController* parent = FreeCameraParentController.Get();
    const CameraFollow* follow = FreeCameraCameraFollow.Get();
    const SimpleFollow* running = TargetCameraRunningState.Get();
    // Each missing source is replaced on its own: if only the follow camera is unset, the other
    // two still supply the scene's values.
    if (!parent || !follow || !running) {
        engine::Log::Info("SaveLoadController: a camera reference is not set; using rig defaults");
        if (!parent) parent = &freshParent;
        if (!follow) follow = &freshFollow;
        if (!running) running = &freshRunningState;
    }
    // The arguments go by position and must keep the same order as in the reset branch: four free
    // camera values and its speed, then the target camera's two offsets and two speeds.
    return std::make_shared<GameData>(
        parent->CameraMoveFactor, parent->MoveFactor(), ToData(follow->PositionOffset),
        ToData(follow->Angles), follow->Speed, ToData(running->PosOffset()),
        ToData(running->LookOffset()), running->followSpeed, running->lookSpeed);
}
