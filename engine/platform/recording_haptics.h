#pragma once
#include <vector>

#include "engine/platform/haptics.h"

namespace engine {

/// Records every haptic request while it lives: installed as the current
/// backend on construction, the previous one put back on destruction.
/// Nest them like scopes (destroy in reverse order). The headless front end
/// plays through one; a scenario run keeps one that also passes every request
/// on to the device backend it replaced (`passOn`), so a windowed run still
/// vibrates.
class RecordingHaptics final : public HapticBackend {
  public:
    struct Call {
        bool vibrate = false;  ///< a plain vibration; otherwise `type` was played
        HapticType type = HapticType::Success;

        bool operator==(const Call&) const = default;
    };
    static Call Pattern(HapticType type) { return {false, type}; }
    static Call Vibration() { return {true, HapticType::Success}; }

    explicit RecordingHaptics(bool passOn = false);
    ~RecordingHaptics() override;
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void Play(HapticType type) override;
    void Vibrate() override;

    /// Every request in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// Only the patterns, in order.
    std::vector<HapticType> patterns() const;
    void Clear() { calls_.clear(); }

  private:
    HapticBackend* previous_;
    bool passOn_;
    std::vector<Call> calls_;
};

}  // namespace engine
