/*
 * Keeps the requested frame rate in one unsynchronised global; zero means no cap.
 */
#include "engine/platform/target_frame_rate.h"

namespace engine {
namespace {
int targetFrameRate = 0;
}  // namespace

void SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond;
}

int TargetFrameRate() {
    return targetFrameRate;
}

}  // namespace engine
