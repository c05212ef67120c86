#pragma once
#include "engine/platform/recording_haptics.h"

namespace testing_support {
using engine::RecordingHaptics;
}
