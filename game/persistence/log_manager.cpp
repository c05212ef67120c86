/*
 * Looks up the level manager's build type on each call, so a changed type applies from the next
 * line on.
 */
#include "game/persistence/log_manager.h"

#include "engine/base/log.h"
#include "game/persistence/level_manager.h"

void LogManager::DebugLog(std::string_view text) const {
    const LevelManager* levels = LevelManager::Instance.Get();
    if (levels && levels->BuildType == LevelManager::BuildTypes::DEVELOPMENT)
        engine::Log::Info(text);
}
