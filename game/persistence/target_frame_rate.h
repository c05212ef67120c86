#pragma once

/// The frame rate the game asks the platform for. The front end reads it when
/// it paces its frames; headless runs ignore it. Main thread only.
void RequestTargetFrameRate(int framesPerSecond);
/// The last requested rate, or 0 when none was requested.
int RequestedTargetFrameRate();
