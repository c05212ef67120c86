#pragma once
#include <cstdint>
#include <memory>

#include "game/persistence/game_data.h"
#include "game/persistence/remote_config.h"

/// Static holder of the live game records (never instantiated). Main thread only.
struct GlobalVariables {
    GlobalVariables() = delete;

    /// The live saved graph; empty until the save/load controller has loaded or
    /// created it at start, then set for the rest of the run (replaced on reset).
    static inline std::shared_ptr<::GameData> GameData;
    /// The tuning record of the device quality tiers; empty until they make one.
    static inline std::shared_ptr<::RemoteConfig> RemoteConfig;
    /// The level number typed into the settings panel, for a manual level load.
    static inline int32_t StartingLevelFromSettingsPanel = 0;
};
