#pragma once
#include <string>
#include <vector>

namespace engine {

/// Every clip and every mixed block runs at this rate (mono, float samples).
inline constexpr int kAudioSampleRate = 48000;

/// A short mono sound, samples in [-1, 1] at kAudioSampleRate, played by name.
struct SoundClip {
    std::string name;
    std::vector<float> samples;
};

}  // namespace engine
