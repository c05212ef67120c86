#include "engine/platform/haptics.h"

#include <utility>

namespace engine {
namespace {

class SilentHaptics final : public HapticBackend {
  public:
    void Play(HapticType /*type*/) override {}
    void Vibrate() override {}
};

SilentHaptics gSilent;
HapticBackend* gCurrent = &gSilent;

Haptics::Listener& CurrentListener() {
    static Haptics::Listener listener;
    return listener;
}

}  // namespace

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::Selection:
            return "Selection";
    }
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    if (const Listener& listener = CurrentListener()) listener(false, type);
    backend().Play(type);
}

void Haptics::Vibrate() {
    if (const Listener& listener = CurrentListener()) listener(true, HapticType::Success);
    backend().Vibrate();
}

void Haptics::SetListener(Listener listener) {
    CurrentListener() = std::move(listener);
}

HapticBackend& Haptics::backend() {
    return *gCurrent;
}

HapticBackend* Haptics::SetBackend(HapticBackend* backend) {
    HapticBackend* previous = gCurrent == &gSilent ? nullptr : gCurrent;
    gCurrent = backend ? backend : &gSilent;
    return previous;
}

}  // namespace engine
