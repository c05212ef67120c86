#pragma once
#include <cstdint>
#include <optional>
#include <string>

/// The game's tuning record: device quality tiers and the level order. Never
/// saved; the remote-configuration controller and the device quality tiers each
/// make their own with these defaults.
struct RemoteConfig {
    int32_t ToggleShadowForAll = 2;
    int32_t ToggleShadowForVeryLowEnd = 0;
    int32_t ToggleShadowForLowEnd = 0;
    int32_t ToggleShadowForNormalLevel = 1;
    int32_t ToggleShadowForHighEnd = 0;
    int32_t QualityIndexForVeryLowEnd = 0;
    int32_t QualityIndexForLowEnd = 1;
    int32_t QualityIndexForNormalLevel = 2;
    int32_t QualityIndexForHighEnd = 3;
    /// Device-memory thresholds of the Android tiers in gigabytes, highest first.
    std::string AndroidRamValues = "7.3/5.3/3.6";
    float RenderScaleForVeryLowEnd = 0.5f;
    float RenderScaleForLowEnd = 0.6f;
    float RenderScaleForNormalLevel = 0.8f;
    float RenderScaleForHighEnd = 1;
    int32_t ToggleShadowForAllIOS = 2;
    int32_t ToggleShadowForLowEndIOS = 0;
    int32_t ToggleShadowForNormalLevelIOS = 1;
    int32_t ToggleShadowForHighEndIOS = 2;
    int32_t QualityIndexForLowEndIOS = 1;
    int32_t QualityIndexForNormalLevelIOS = 2;
    int32_t QualityIndexForHighEndIOS = 3;
    float RenderScaleForLowEndIOS = 0.5f;
    float RenderScaleForNormalLevelIOS = 0.8f;
    float RenderScaleForHighEndIOS = 1;
    /// Used when the remote service has no value for the level order.
    std::string DefaultLevelOrder = "1/2/3/4";
    /// The level order received; absent until the service answers.
    std::optional<std::string> CurrentLevelOrder;
};
