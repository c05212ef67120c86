#include "engine/platform/recording_haptics.h"

namespace engine {

RecordingHaptics::RecordingHaptics(bool passOn)
    : previous_(Haptics::SetBackend(this)), passOn_(passOn) {}

RecordingHaptics::~RecordingHaptics() {
    Haptics::SetBackend(previous_);
}

void RecordingHaptics::Play(HapticType type) {
    calls_.push_back(Pattern(type));
    if (passOn_ && previous_) previous_->Play(type);
}

void RecordingHaptics::Vibrate() {
    calls_.push_back(Vibration());
    if (passOn_ && previous_) previous_->Vibrate();
}

std::vector<HapticType> RecordingHaptics::patterns() const {
    std::vector<HapticType> out;
    for (const Call& c : calls_)
        if (!c.vibrate) out.push_back(c.type);
    return out;
}

}  // namespace engine
