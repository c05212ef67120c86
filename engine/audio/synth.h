#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/sound_clip.h"

namespace engine {

/// Waveforms of the little synthesiser. Square and triangle are built from
/// their first odd harmonics only, which keeps them soft and free of aliasing;
/// noise is white noise through two band-pass filters in a row centred on the
/// pitch, steep enough that little hiss reaches far above it.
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

/// Renders `notes` into a clip levelled to `loudnessDb` (see Loudness).
/// Every note starts with a 3 ms rise and ends with a 10 ms fall, so neither
/// end clicks; the noise is seeded from the notes alone, so a clip comes out
/// the same every run.
SoundClip Synthesize(std::string name, std::span<const ToneNote> notes, float loudnessDb);

/// A clip of exactly `seconds` that loops without a seam: whatever the notes
/// sound past its end (a last note's ring) is added onto its start, where the
/// next time round hears it. Levelled as Synthesize levels; without samples
/// when `seconds` is not above 0.
SoundClip SynthesizeLoop(std::string name, std::span<const ToneNote> notes, float seconds,
                         float loudnessDb);

/// How loud a clip sounds, in dB below full scale: the RMS over the 5 ms
/// blocks that are within 20 dB of the loudest block, so a short tick and a
/// long chord that sound equally loud measure alike whatever their silent
/// tails. -200 for silence.
float Loudness(std::span<const float> samples);

/// Scales `samples` so that Loudness reads `loudnessDb`.
void LevelTo(std::span<float> samples, float loudnessDb);

}  // namespace engine
