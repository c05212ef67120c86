#include "engine/platform/haptics.h"

namespace engine {
namespace {

class SilentHaptics final : public HapticBackend {
  public:
    void Play(HapticType /*type*/) override {}
    void Vibrate() override {}
};

SilentHaptics gSilent;
HapticBackend* gCurrent = &gSilent;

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

HapticBackend& Haptics::backend() {
    return *gCurrent;
}

HapticBackend* Haptics::SetBackend(HapticBackend* backend) {
    HapticBackend* previous = gCurrent == &gSilent ? nullptr : gCurrent;
    gCurrent = backend ? backend : &gSilent;
    return previous;
}

}  // namespace engine
