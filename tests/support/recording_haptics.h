#pragma once
#include <vector>

#include "engine/platform/haptics.h"

namespace testing_support {

/// Records every haptic request while it lives: installed as the current
/// backend on construction, the previous one put back on destruction.
/// Nest them like scopes (destroy in reverse order).
class RecordingHaptics final : public engine::HapticBackend {
  public:
    struct Call {
        bool vibrate = false;  ///< a plain vibration; otherwise `type` was played
        engine::HapticType type = engine::HapticType::Success;

        bool operator==(const Call&) const = default;
    };
    static Call Pattern(engine::HapticType type) { return {false, type}; }
    static Call Vibration() { return {true, engine::HapticType::Success}; }

    RecordingHaptics();
    ~RecordingHaptics() override;
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void Play(engine::HapticType type) override { calls_.push_back(Pattern(type)); }
    void Vibrate() override { calls_.push_back(Vibration()); }

    /// Every request in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// Only the patterns, in order.
    std::vector<engine::HapticType> patterns() const;
    void Clear() { calls_.clear(); }

  private:
    engine::HapticBackend* previous_;
    std::vector<Call> calls_;
};

}  // namespace testing_support
