/*
 * Reads and writes one level counter in the preference store; the facade only forwards to the
 * manager object it holds.
 */
#include "game/persistence/player_pref_manager.h"

#include "engine/platform/preferences.h"

namespace Dovra::SaveLoadManager {

void PlayerPrefManager::SaveLevelProgress(int level) {
    engine::Preferences::SetInt(_levelProgressionKey, level);
}

int PlayerPrefManager::LoadLevelProgress() {
    // HasKey tells a missing counter from a stored 0, which is returned unchanged.
    if (engine::Preferences::HasKey(_levelProgressionKey))
        return engine::Preferences::GetInt(_levelProgressionKey);
    engine::Preferences::SetInt(_levelProgressionKey, 1);
    return 1;
}

void PlayerPrefManagerFacade::SaveLevelProgress(int level) {
    PlayerPrefManager.SaveLevelProgress(level);
}

int PlayerPrefManagerFacade::LoadLevelProgress() {
    return PlayerPrefManager.LoadLevelProgress();
}

}  // namespace Dovra::SaveLoadManager
