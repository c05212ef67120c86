/*
 * Turns tier values into engine settings: shadow mode on the light, quality level, render scale in
 * a pipeline settings object. Creation fills a fresh RemoteConfig and copies its values into
 * members; start then applies the shadow mode for all devices and the normal level. The per-tier
 * methods work from those copies, so later changes to the record have no effect on them.
 * _isShadowsOn, decided at start, gates each per-tier shadow method.
 */
#include "game/quality/quality_settings_general.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/platform/target_frame_rate.h"
#include "engine/scene/object.h"
#include "game/persistence/global_variables.h"

namespace {
constexpr int kCappedFrameRate = 30;
}

void QualitySettingsGeneral::OnCreate() {
    // Leaving here keeps Instance empty and the frame rate uncapped, and OnStart stops on the same
    // flag.
    if (!QualityManagerAvailable) return;
    if (!Instance) {
        Instance = this;
        // Must come before SetVariables, which dereferences GlobalVariables::RemoteConfig without
        // a null check.
        EnableQualityManager();
        SetVariables();
    } else {
        world().Destroy(object());
    }
    engine::SetTargetFrameRate(kCappedFrameRate);
    engine::Log::Info("FrameRate_setted_30_awake");
}

void QualitySettingsGeneral::OnStart() {
    // A copy on its way out applies nothing: its values were never set.
    if (!QualityManagerAvailable || Instance.Get() != this) return;
    engine::Log::Info("FrameRate_setted_30_start");
    engine::SetTargetFrameRate(kCappedFrameRate);
    // The result has to be stored before any per-tier shadow method runs, because those methods do
    // nothing while _isShadowsOn is false.
    _isShadowsOn = HandleShadowsForAll();
    if (_isShadowsOn) SetShadowForNormalLevel();
    _qualityIndex = _qualityIndexForNormalLevel;
    SetQualityIndex();
}

void QualitySettingsGeneral::EnableQualityManager() {
    GlobalVariables::RemoteConfig = std::make_shared<RemoteConfig>();
}

void QualitySettingsGeneral::SetVariables() {
    const RemoteConfig& c = *GlobalVariables::RemoteConfig;
    // The iOS set has no very-low values and no memory thresholds, so those members keep their
    // defaults. The early return stops the general values below from overwriting the iOS ones.
    if (_isIOS) {
        _toggleShadowForAll = c.ToggleShadowForAllIOS;
        _toggleShadowForLowEnd = c.ToggleShadowForLowEndIOS;
        _toggleShadowForNormalLevel = c.ToggleShadowForNormalLevelIOS;
        _toggleShadowForHighEnd = c.ToggleShadowForHighEndIOS;
        _qualityIndexForLowEnd = c.QualityIndexForLowEndIOS;
        _qualityIndexForNormalLevel = c.QualityIndexForNormalLevelIOS;
        _qualityIndexForHighEnd = c.QualityIndexForHighEndIOS;
        _renderScaleForLowEnd = c.RenderScaleForLowEndIOS;
        _renderScaleForNormalLevel = c.RenderScaleForNormalLevelIOS;
        _renderScaleForHighEnd = c.RenderScaleForHighEndIOS;
        return;
    }
    _toggleShadowForAll = c.ToggleShadowForAll;
    _toggleShadowForVeryLowEnd = c.ToggleShadowForVeryLowEnd;
    _toggleShadowForLowEnd = c.ToggleShadowForLowEnd;
    _toggleShadowForNormalLevel = c.ToggleShadowForNormalLevel;
    _toggleShadowForHighEnd = c.ToggleShadowForHighEnd;
    _qualityIndexForVeryLowEnd = c.QualityIndexForVeryLowEnd;
    _qualityIndexForLowEnd = c.QualityIndexForLowEnd;
    _qualityIndexForNormalLevel = c.QualityIndexForNormalLevel;
    _qualityIndexForHighEnd = c.QualityIndexForHighEnd;
    _androidRamValues = c.AndroidRamValues;
    _renderScaleForVeryLowEnd = c.RenderScaleForVeryLowEnd;
    _renderScaleForLowEnd = c.RenderScaleForLowEnd;
    _renderScaleForNormalLevel = c.RenderScaleForNormalLevel;
    _renderScaleForHighEnd = c.RenderScaleForHighEnd;
}

void QualitySettingsGeneral::SetLightShadows(int mode) {
    // The number is cast without a range check, so the tuning values must be valid
    // engine::ShadowMode numbers.
    if (directionalLight) directionalLight->shadows = static_cast<engine::ShadowMode>(mode);
}

int QualitySettingsGeneral::ShadowMode() const {
    return directionalLight ? static_cast<int>(directionalLight->shadows) : 0;
}

// Reads the mode back from the light instead of testing the toggle, so a missing light also counts
// as shadows off. Mode 0 for all devices therefore overrules every per-tier mode.
bool QualitySettingsGeneral::HandleShadowsForAll() {
    SetLightShadows(_toggleShadowForAll);
    return ShadowMode() != 0;
}

void QualitySettingsGeneral::SetShadowsForVeryLowEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForVeryLowEnd);
}
void QualitySettingsGeneral::SetShadowsForLowEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForLowEnd);
}
void QualitySettingsGeneral::SetShadowForNormalLevel() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForNormalLevel);
}
void QualitySettingsGeneral::SetShadowForHighEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForHighEnd);
}

void QualitySettingsGeneral::SetQualityIndex() {
    engine::QualityLevels::SetLevel(_qualityIndex);
}
// Each of these four stores the tier's index and applies it at once; shadows and render scale stay
// as they were.
void QualitySettingsGeneral::SetQualityIndexForVeryLowEnd() {
    _qualityIndex = _qualityIndexForVeryLowEnd;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForLowEnd() {
    _qualityIndex = _qualityIndexForLowEnd;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForNormalLevel() {
    _qualityIndex = _qualityIndexForNormalLevel;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForHighEnd() {
    _qualityIndex = _qualityIndexForHighEnd;
    SetQualityIndex();
}

void QualitySettingsGeneral::WriteRenderScale(
    const engine::Ref<engine::RenderPipelineSettings>& settings) {
    // Writes whatever SetCurrentRenderScaleValue stored last, which is 0 until it has run. Direct
    // callers of the four methods below must make sure it ran for the current tier.
    if (settings) settings->renderScale = _currentRenderScaleValue;
}
void QualitySettingsGeneral::SetRenderScaleForVeryLowEnd() {
    WriteRenderScale(VeryLowPipelineSettings);
}
void QualitySettingsGeneral::SetRenderScaleForLowEnd() {
    WriteRenderScale(LowPipelineSettings);
}
void QualitySettingsGeneral::SetRenderScaleForNormalLevel() {
    WriteRenderScale(MediumPipelineSettings);
}
void QualitySettingsGeneral::SetRenderScaleForHighEnd() {
    WriteRenderScale(HighPipelineSettings);
}

void QualitySettingsGeneral::SetCurrentRenderScaleValue() {
    switch (CurrentDeviceCapability) {
        case DeviceCapabilities::VERY_LOW:
            _currentRenderScaleValue = _renderScaleForVeryLowEnd;
            return;
        case DeviceCapabilities::LOW:
            _currentRenderScaleValue = _renderScaleForLowEnd;
            return;
        case DeviceCapabilities::HIGH:
            _currentRenderScaleValue = _renderScaleForHighEnd;
            return;
        case DeviceCapabilities::NORMAL:
            break;
    }
    // Reached by NORMAL, and by any value outside the four tiers.
    _currentRenderScaleValue = _renderScaleForNormalLevel;
}

// The value follows the device tier, while the object written follows the engine's level, so the
// two can differ. With tier LOW and level 2, the default scale of 0.5 goes into
// MediumPipelineSettings. Apply the quality level first, or the scale lands in the settings of the
// old level.
void QualitySettingsGeneral::SetRenderScale() {
    const int level = engine::QualityLevels::Level();
    SetCurrentRenderScaleValue();
    // Levels below 0 share the lowest settings and levels above 3 the highest, so every level has
    // a target.
    if (level <= 0)
        SetRenderScaleForVeryLowEnd();
    else if (level == 1)
        SetRenderScaleForLowEnd();
    else if (level == 2)
        SetRenderScaleForNormalLevel();
    else
        SetRenderScaleForHighEnd();
}

const char* QualitySettingsGeneral::TierName(DeviceCapabilities tier) {
    switch (tier) {
        case DeviceCapabilities::VERY_LOW:
            return "VERY_LOW";
        case DeviceCapabilities::LOW:
            return "LOW";
        case DeviceCapabilities::NORMAL:
            return "NORMAL";
        case DeviceCapabilities::HIGH:
            return "HIGH";
    }
    // Only a value outside the enumerators gets here, so the result is never null.
    return "VERY_LOW";
}
