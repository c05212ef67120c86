#pragma once
#include <SDL.h>

#include "engine/platform/haptics.h"

namespace app_window {

/// Haptics through SDL's haptic device: a phone's vibrator (SDL lists it as
/// a haptic device on Android), never a game controller's rumble. Each kind
/// is one rumble of its own strength and length. Without such a device
/// nothing is installed and requests stay with the silent backend.
class SdlHaptics final : public engine::HapticBackend {
  public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    /// Opens the first haptic device that is not a joystick's. False: none.
    bool Open();

    void Play(engine::HapticType type) override;
    void Vibrate() override;

  private:
    SDL_Haptic* device_ = nullptr;
    bool started_ = false;
    engine::HapticBackend* previous_ = nullptr;
};

}  // namespace app_window
