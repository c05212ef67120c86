#include "game/persistence/target_frame_rate.h"

namespace {
int requestedFrameRate = 0;
}  // namespace

void RequestTargetFrameRate(int framesPerSecond) {
    requestedFrameRate = framesPerSecond;
}

int RequestedTargetFrameRate() {
    return requestedFrameRate;
}
