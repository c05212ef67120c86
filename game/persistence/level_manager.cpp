#include "game/persistence/level_manager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/loop/world.h"
#include "engine/platform/resources.h"
#include "engine/scene/scene.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/log_manager.h"
#include "game/persistence/remote_config_controller.h"
#include "game/persistence/save_load_controller.h"
#include "game/persistence/target_frame_rate.h"

namespace {

/// Entry `index` of an order split at every '/' (empty entries kept: "a//b"
/// has three), or none past its end.
std::optional<std::string> LevelOrderEntry(const std::string& order, int index) {
    std::size_t from = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t slash = order.find('/', from);
        if (slash == std::string::npos) return std::nullopt;
        from = slash + 1;
    }
    const std::size_t end = order.find('/', from);
    return order.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

/// A name from outside for a log line: cut to `length` bytes, control
/// characters and bytes past ASCII shown as \xNN, so it cannot forge or
/// garble a line.
std::string LoggedName(const std::string& name, std::size_t length) {
    std::string out = "\"";
    for (std::size_t i = 0; i < name.size() && i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > length) out += "...";
    return out + "\"";
}

/// Level numbers start at 1; anything lower (typed into the settings panel,
/// or found in an edited save) plays level 1.
int CorrectedLevelNumber(int levelNumber) {
    if (levelNumber >= 1) return levelNumber;
    engine::Log::Info("Level number " + std::to_string(levelNumber) +
                      " is below 1; playing level 1");
    return 1;
}

}  // namespace

bool LevelManager::IsPlainLevelName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLevelNameLength) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

void LevelManager::OnCreate() {
    Instance = this;
    RequestTargetFrameRate(_targetFps);
}

void LevelManager::OnStart() {
    // A save without a level (0) starts at the editor-set number, which is stored back.
    GameData* data = GlobalVariables::GameData.get();
    if (!data) engine::Log::Error("LevelManager started before the save data was loaded");
    if (data && data->LevelNumber != 0) _levelNumber = data->LevelNumber;
    _levelNumber = CorrectedLevelNumber(_levelNumber);
    if (data) data->LevelNumber = _levelNumber;
    SetLevelIndex(_levelNumber);
    LogLevelOrderInUse();
    LoadLevel();
}

void LevelManager::SetLevelIndex(int levelNumber) {
    const int count = static_cast<int>(LevelResourcePaths.size());
    if (count == 0) {
        engine::Log::Error("LevelManager has no level resource paths");
        _levelIndex = 0;
        return;
    }
    int repeatFrom = RepeatStartingLevel;
    if (repeatFrom < 0 || repeatFrom >= count) {
        engine::Log::Error("RepeatStartingLevel " + std::to_string(repeatFrom) +
                           " is outside the level list of " + std::to_string(count) +
                           "; repeating the whole list");
        repeatFrom = 0;
    }
    // % truncates toward zero, as the level cycle is defined.
    _levelIndex = (levelNumber - 1) % count;
    if (levelNumber > count)
        _levelIndex = repeatFrom + ((levelNumber - count - 1) % (count - repeatFrom));
}

void LevelManager::NextLevel() {
    // The number saturates: past the largest one the player keeps playing it
    // rather than wrapping to a negative level.
    if (_levelNumber < std::numeric_limits<int>::max()) _levelNumber = _levelNumber + 1;
    if (GlobalVariables::GameData) GlobalVariables::GameData->LevelNumber = _levelNumber;
    SaveGame();
    SetLevelIndex(_levelNumber);
    LoadLevel();
    ResetTheScene();
}

void LevelManager::RetryLevel() {
    SetLevelIndex(_levelNumber);
    LoadLevel();
    ResetTheScene();
}

void LevelManager::LoadLevelManually(int levelNumber) {
    if (levelNumber == -1) {
        const int typed = CorrectedLevelNumber(GlobalVariables::StartingLevelFromSettingsPanel);
        if (GlobalVariables::GameData) GlobalVariables::GameData->LevelNumber = typed;
        SaveGame();
        world().LoadScene(kBootSceneBuildIndex);
        return;
    }
    _levelNumber = CorrectedLevelNumber(levelNumber);
    const int count = static_cast<int>(LevelResourcePaths.size());
    _levelIndex = count > 0 ? (_levelNumber - 1) % count : 0;
    LoadLevel();
    ResetTheScene();
}

void LevelManager::LoadLevel() {
    if (Level) world().Destroy(*Level);
    Level = LoadLevelFromResources(_levelIndex);
    if (!Level) return;
    engine::Transform& placed = Level->transform();
    if (EnvironmentPosition) placed.SetParent(&EnvironmentPosition->transform());
    placed.SetLocalPosition(engine::Vector3::Zero());
    placed.SetRotation(engine::Quaternion::Identity());
}

engine::Ref<engine::Object> LevelManager::LoadLevelFromResources(int levelIndex) {
    const std::string name = LevelNameFor(levelIndex);
    const std::string path = _defaultLevelPath + name;
    const engine::Template* level = engine::Resources::Load<engine::Template>(path);
    if (!level) {
        engine::Log::Error("Level template not found: " + path);
        return nullptr;
    }
    engine::Ref<engine::Object> placed = &world().Instantiate(*level);
    if (LevelEditor && LevelEditor->activeInHierarchy() && TileLevelHook) TileLevelHook(name);
    return placed;
}

std::string LevelManager::LevelNameFor(int levelIndex) {
    const int count = static_cast<int>(LevelResourcePaths.size());
    if (levelIndex < 0 || levelIndex >= count) return "";
    const std::string& listEntry = LevelResourcePaths[static_cast<std::size_t>(levelIndex)];

    switch (BuildType) {
        case BuildTypes::DEVELOPMENT:
            return listEntry;
        case BuildTypes::RELEASE: {
            DebugLog("LevelIndex = " + std::to_string(levelIndex));
            const RemoteConfigController* remote = RemoteConfigController::Instance.Get();
            if (!remote || !remote->IsRemoveConfigActive) return listEntry;

            const std::optional<std::string>& current = remote->RemoteConfigData.CurrentLevelOrder;
            DebugLog("LEVEL_ORDER_STRING = " + engine::LogSafe(current.value_or("")));
            if (current && !current->empty() && !IsSaneLevelOrder(*current)) {
                engine::Log::Info("Remote level order of " + std::to_string(current->size()) +
                                  " bytes is past the bounds (" +
                                  std::to_string(kMaxLevelOrderBytes) + " bytes, " +
                                  std::to_string(kMaxLevelOrderEntries) +
                                  " entries); it is not used or saved");
            } else if (current && !current->empty()) {
                // Remembered as received: a name this build has no level
                // for may be one a later build has.
                if (GlobalVariables::GameData)
                    GlobalVariables::GameData->Settings.RemoteLevelOrder = *current;
                return RemoteEntryOrListEntry(*current, levelIndex);
            }
            if (const std::string* saved = SavedLevelOrder())
                return RemoteEntryOrListEntry(*saved, levelIndex);
            return listEntry;
        }
    }
    return "";
}

const std::string* LevelManager::SavedLevelOrder() {
    if (!GlobalVariables::GameData) return nullptr;
    const std::optional<std::string>& saved = GlobalVariables::GameData->Settings.RemoteLevelOrder;
    return saved && !saved->empty() ? &*saved : nullptr;
}

void LevelManager::LogLevelOrderInUse() const {
    if (BuildType != BuildTypes::RELEASE) return;
    const RemoteConfigController* remote = RemoteConfigController::Instance.Get();
    if (!remote || !remote->IsRemoveConfigActive) return;
    const std::optional<std::string>& current = remote->RemoteConfigData.CurrentLevelOrder;
    if (current && !current->empty()) return;
    const std::string* saved = SavedLevelOrder();
    engine::Log::Info("No remote level order: playing " +
                      (saved ? "the saved order " + LoggedName(*saved, kLoggedNameLength)
                             : std::string("the local order")));
}

bool LevelManager::IsKnownLevelName(const std::string& name) const {
    return IsPlainLevelName(name) &&
           engine::Resources::Load<engine::Template>(_defaultLevelPath + name) != nullptr;
}

bool LevelManager::IsSaneLevelOrder(const std::string& order) {
    if (order.size() > kMaxLevelOrderBytes) return false;
    const auto slashes = static_cast<std::size_t>(std::count(order.begin(), order.end(), '/'));
    return slashes < kMaxLevelOrderEntries;
}

std::string LevelManager::RemoteEntryOrListEntry(const std::string& order, int levelIndex) const {
    const std::string& listEntry = LevelResourcePaths[static_cast<std::size_t>(levelIndex)];
    const std::optional<std::string> entry = LevelOrderEntry(order, levelIndex);
    if (!entry) {
        engine::Log::Info("Remote level order " + LoggedName(order, kLoggedNameLength) +
                          " has no entry " + std::to_string(levelIndex) + "; using level " +
                          LoggedName(listEntry, kLoggedNameLength));
        return listEntry;
    }
    // In place of a name without a level, the list's level at that place:
    // the entries after it keep theirs.
    if (!IsKnownLevelName(*entry)) {
        engine::Log::Info("Remote level order entry " + std::to_string(levelIndex) + ", " +
                          LoggedName(*entry, kLoggedNameLength) +
                          ", has no level here; using level " +
                          LoggedName(listEntry, kLoggedNameLength));
        return listEntry;
    }
    return *entry;
}

void LevelManager::ResetTheScene() {
    if (GameStateManager* states = GameStateManager::Instance.Get())
        states->ChangeState(GameStates::CATEGORY);
    else
        engine::Log::Error("LevelManager reset without a game state manager");
    OnResetScene.Raise();
}

void LevelManager::ChangeBuildType() {
    const bool show = BuildType != BuildTypes::RELEASE;
    for (const engine::Ref<engine::Object>& debugObject :
         {FpsCounterGO, DebugConsoleGO, SettingsButtonGO})
        if (debugObject) debugObject->SetActive(show);
}

void LevelManager::DebugLog(const std::string& text) const {
    if (const LogManager* log = LogManager::Instance.Get()) log->DebugLog(text);
}

void LevelManager::SaveGame() {
    SaveLoadController* saver = SaveLoadController::Instance.Get();
    if (!saver) {
        engine::Log::Error("LevelManager has no save/load controller; progress not saved");
        return;
    }
    saver->SaveGameDataOrLog();
}
