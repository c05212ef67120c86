#pragma once
#include <optional>

#include "engine/platform/haptics.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// Haptic feedback, only while the player's vibration setting is on (read on
/// every call): success for a correct swipe, failure for a wrong one, and any
/// pattern other components ask for through Instance.
class VibrationController : public engine::Component {
  public:
    /// The controller created last; none once it is destroyed.
    static inline engine::Ref<VibrationController> Instance;

    /// Plays `hapticType`; no pattern (nullopt) means a plain vibration.
    /// Nothing happens while the setting is off or no save data is loaded.
    void Haptic(std::optional<engine::HapticType> hapticType);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwipeCardEvent(bool isCorrect);
};
