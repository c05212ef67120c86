#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/sound_clip.h"

namespace engine {

/// Waveforms of the little synthesiser. Square and triangle are built from
/// their first odd harmonics only, which keeps them soft and free of aliasing;
/// noise is white noise through a band-pass filter centred on the pitch.
enum class Wave : std::uint8_t { Sine, Triangle, Square, Noise };

/// One note of a synthesised clip. Notes may overlap; they are summed.
struct ToneNote {
    float at = 0;      ///< start, seconds from the clip's start
    float length = 0;  ///< seconds
    float fromHz = 440;
    float toHz = 440;  ///< the pitch glides (exponentially) from fromHz to toHz
    Wave wave = Wave::Sine;
    float gain = 1;   ///< relative to the clip's other notes
    float decay = 0;  ///< seconds for the level to fall to 1/e after the attack; 0 holds
};

/// Renders `notes` into a clip whose peak is `peak`. Every note starts with a
/// 3 ms rise and ends with a 10 ms fall, so neither end clicks; the noise is
/// seeded from the notes alone, so a clip comes out the same every run.
SoundClip Synthesize(std::string name, std::span<const ToneNote> notes, float peak);

}  // namespace engine
