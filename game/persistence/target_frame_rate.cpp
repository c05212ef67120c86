#include "game/persistence/target_frame_rate.h"

#include "engine/platform/target_frame_rate.h"

void RequestTargetFrameRate(int framesPerSecond) {
    engine::SetTargetFrameRate(framesPerSecond);
}

int RequestedTargetFrameRate() {
    return engine::TargetFrameRate();
}
