#pragma once
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// Sorts the device into a quality tier by its memory, exactly once: on the
/// first frame on which the quality manager is there and available. Only
/// the top tier runs at 60 frames a second.
class QualitySettingsAndroid : public engine::Component {
  public:
    /// The first one created; later ones destroy their object.
    static inline engine::Ref<QualitySettingsAndroid> Instance;
    /// Called once the tier is applied with the one-line summary
    /// "quality: <tier> (memory <N> MB), level <L>, render scale <S>,
    /// shadows <mode>, <F> fps". The game prints it; empty: nothing.
    static inline std::function<void(const std::string&)> OnTierChosen;

    /// The memory test and the tier decision.
    void QualitySettingOnEnable();

    bool _isSetted = false;

  protected:
    void OnCreate() override;
    void OnUpdate() override;
};

/// The iOS counterpart: marks itself set once the manager is ready and
/// decides nothing.
class QualitySettingsIos : public engine::Component {
  public:
    static inline engine::Ref<QualitySettingsIos> Instance;
    void QualitySettingsOnEnable() {}
    bool _isSetted = false;

  protected:
    void OnCreate() override;
    void OnUpdate() override;
};

/// The three memory thresholds in gigabytes of a "/"-separated text, read
/// with a decimal point whatever the locale. False when the text does not
/// hold three numbers.
bool ParseRamThresholds(const std::string& text, float thresholds[3]);
