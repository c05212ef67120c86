#pragma once
#include <cstdint>

namespace engine {

/// The world's clock. Game time and unscaled time advance together here (the
/// game never scales time); both are kept so callers say which one they mean.
struct Time {
    float deltaTime = 0;      // duration of the current frame, seconds
    double time = 0;          // game time at the start of this frame
    double unscaledTime = 0;  // real time since start, as the frames report it
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;  // game time of the last fixed step
    std::uint64_t frameCount = 0;
};

}  // namespace engine
