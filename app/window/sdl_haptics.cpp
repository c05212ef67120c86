#include "app/window/sdl_haptics.h"

#include <cstring>

namespace app_window {

namespace {

struct Rumble {
    float strength;
    Uint32 ms;
};

// Short and distinct, as phones play them: success light and brief, failure
// strong and longer, soft impact a touch.
Rumble RumbleFor(engine::HapticType type) {
    switch (type) {
        case engine::HapticType::Success:
            return {0.5f, 60};
        case engine::HapticType::Failure:
            return {0.9f, 150};
        case engine::HapticType::Warning:
            return {0.7f, 100};
        case engine::HapticType::SoftImpact:
            return {0.3f, 25};
        case engine::HapticType::LightImpact:
        case engine::HapticType::Selection:
            return {0.35f, 20};
        case engine::HapticType::MediumImpact:
            return {0.55f, 30};
        case engine::HapticType::HeavyImpact:
        case engine::HapticType::RigidImpact:
            return {0.8f, 40};
    }
    return {0.5f, 30};
}

// A phone's default vibration length.
constexpr Uint32 kVibrateMs = 400;

bool IsJoysticks(const char* hapticName) {
    if (!hapticName) return false;
    for (int j = 0; j < SDL_NumJoysticks(); ++j) {
        const char* name = SDL_JoystickNameForIndex(j);
        if (name && std::strcmp(name, hapticName) == 0) return true;
    }
    return false;
}

}  // namespace

SdlHaptics::~SdlHaptics() {
    if (device_) {
        engine::Haptics::SetBackend(previous_);
        SDL_HapticClose(device_);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK);
}

bool SdlHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK) != 0) return false;
    started_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        if (IsJoysticks(SDL_HapticName(i))) continue;
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            device_ = haptic;
        else
            SDL_HapticClose(haptic);
    }
    if (device_) previous_ = engine::Haptics::SetBackend(this);
    return device_ != nullptr;
}

void SdlHaptics::Play(engine::HapticType type) {
    const Rumble r = RumbleFor(type);
    SDL_HapticRumblePlay(device_, r.strength, r.ms);
}

void SdlHaptics::Vibrate() {
    SDL_HapticRumblePlay(device_, 0.8f, kVibrateMs);
}

}  // namespace app_window
