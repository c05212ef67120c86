#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "engine/platform/recording_haptics.h"

namespace {

using engine::Haptics;
using engine::HapticType;
using engine::RecordingHaptics;

TEST(Haptics, RecordingBackendsNestLikeScopesAndRecordInOrder) {
    RecordingHaptics outer;
    Haptics::Play(HapticType::Success);
    {
        RecordingHaptics inner;
        Haptics::Vibrate();
        Haptics::Play(HapticType::SoftImpact);
        EXPECT_EQ(inner.calls(), (std::vector<RecordingHaptics::Call>{
                                     RecordingHaptics::Vibration(),
                                     RecordingHaptics::Pattern(HapticType::SoftImpact)}));
    }
    Haptics::Play(HapticType::Failure);
    EXPECT_EQ(outer.patterns(),
              (std::vector<HapticType>{HapticType::Success, HapticType::Failure}));
}

TEST(Haptics, WithoutARecorderRequestsGoToTheSilentBackend) {
    { RecordingHaptics gone; }
    Haptics::Play(HapticType::HeavyImpact);  // nothing recorded, nothing crashes
    EXPECT_EQ(Haptics::SetBackend(nullptr), nullptr) << "the silent backend was current";
    EXPECT_EQ(engine::HapticTypeName(HapticType::RigidImpact), "RigidImpact");
}

}  // namespace
