#pragma once

namespace engine {

/// The frame rate the game asks the platform for. The window paces its
/// frames by it; headless loops ignore it. Main thread only.
void SetTargetFrameRate(int framesPerSecond);
/// The last requested rate, or 0 when none was requested (no cap).
int TargetFrameRate();

}  // namespace engine
