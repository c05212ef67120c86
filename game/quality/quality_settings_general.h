#pragma once
#include <cstdint>
#include <string>

#include "engine/render/light.h"
#include "engine/render/quality_levels.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// The device quality manager: holds the tier values (copied from a tuning
/// record with the built-in values) and the operations that apply a tier's
/// quality level, render scale and shadow mode. On creation it caps the
/// frame rate at 30; at start it applies the all-devices shadow mode and the
/// normal quality level. The tier itself is chosen on the first frame by
/// QualitySettingsAndroid. With QualityManagerAvailable off it does nothing.
class QualitySettingsGeneral : public engine::Component {
  public:
    enum class DeviceCapabilities : std::uint8_t { VERY_LOW = 0, LOW = 1, NORMAL = 2, HIGH = 3 };

    /// The active manager; the first one created wins, later ones destroy
    /// their object.
    static inline engine::Ref<QualitySettingsGeneral> Instance;

    // Set by the scene assembly.
    engine::Ref<engine::Light> directionalLight;
    engine::Ref<engine::RenderPipelineSettings> VeryLowPipelineSettings;
    engine::Ref<engine::RenderPipelineSettings> LowPipelineSettings;
    engine::Ref<engine::RenderPipelineSettings> MediumPipelineSettings;
    engine::Ref<engine::RenderPipelineSettings> HighPipelineSettings;
    /// Master switch: when false the component does nothing at all.
    bool QualityManagerAvailable = false;
    /// The device's tier once measured.
    DeviceCapabilities CurrentDeviceCapability = DeviceCapabilities::VERY_LOW;

    // Tier values; SetVariables replaces these defaults before they are used.
    int _qualityIndex = 0;
    bool _isShadowsOn = false;
    int _toggleShadowForAll = 0;
    int _toggleShadowForVeryLowEnd = 0;
    int _toggleShadowForLowEnd = 0;
    int _toggleShadowForNormalLevel = 0;
    int _toggleShadowForHighEnd = 0;
    int _qualityIndexForVeryLowEnd = 0;
    int _qualityIndexForLowEnd = 1;
    int _qualityIndexForNormalLevel = 2;
    int _qualityIndexForHighEnd = 3;
    float _renderScaleForVeryLowEnd = 0.3f;
    float _renderScaleForLowEnd = 0.5f;
    float _renderScaleForNormalLevel = 0.8f;
    float _renderScaleForHighEnd = 1;
    float _currentRenderScaleValue = 0;
    /// Selects the iOS set of values in SetVariables; nothing sets it.
    bool _isIOS = false;

    /// Memory thresholds in gigabytes, "/"-separated, highest first.
    const std::string& AndroidRamValues() const { return _androidRamValues; }
    void SetAndroidRamValues(std::string values) { _androidRamValues = std::move(values); }

    /// Stores a tuning record with the built-in values in GlobalVariables.
    void EnableQualityManager();

    void SetShadowsForVeryLowEnd();
    void SetShadowsForLowEnd();
    void SetShadowForNormalLevel();
    void SetShadowForHighEnd();
    void SetQualityIndexForVeryLowEnd();
    void SetQualityIndexForLowEnd();
    void SetQualityIndexForNormalLevel();
    void SetQualityIndexForHighEnd();
    void SetRenderScaleForVeryLowEnd();
    void SetRenderScaleForLowEnd();
    void SetRenderScaleForNormalLevel();
    void SetRenderScaleForHighEnd();
    /// Applies _qualityIndex.
    void SetQualityIndex();
    /// Writes the current tier's render scale into the pipeline settings of
    /// the quality level in effect.
    void SetRenderScale();

    /// The light's shadow mode (0 without a light).
    int ShadowMode() const;
    static const char* TierName(DeviceCapabilities tier);

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void SetVariables();
    bool HandleShadowsForAll();
    void SetCurrentRenderScaleValue();
    void SetLightShadows(int mode);
    void WriteRenderScale(const engine::Ref<engine::RenderPipelineSettings>& settings);

    std::string _androidRamValues;
};
