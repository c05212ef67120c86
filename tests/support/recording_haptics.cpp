#include "tests/support/recording_haptics.h"

namespace testing_support {

RecordingHaptics::RecordingHaptics() : previous_(engine::Haptics::SetBackend(this)) {}

RecordingHaptics::~RecordingHaptics() {
    engine::Haptics::SetBackend(previous_);
}

std::vector<engine::HapticType> RecordingHaptics::patterns() const {
    std::vector<engine::HapticType> out;
    for (const Call& c : calls_)
        if (!c.vibrate) out.push_back(c.type);
    return out;
}

}  // namespace testing_support
