#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/command_ring.h"
#include "engine/audio/sound_clip.h"

namespace engine {

/// Mixes short mono clips into float blocks, knowing nothing of devices.
///
/// Two threads meet here. The game thread calls Play and StopAll, which only
/// queue a command on a lock-free ring. The audio thread calls Mix, which
/// takes the queued commands and renders; Mix allocates nothing, takes no
/// lock and never blocks, so a device callback may call it directly.
///
/// - At most kMaxVoices clips sound at once. A play while all are busy cuts
///   off the voice that has played longest (with the usual fade) and starts
///   in its place once the fade is done.
/// - A cut-off (StopAll, a stolen voice) fades the voice out over 5 ms, so no
///   stop clicks.
/// - One more voice, apart from the sixteen, plays the music: a clip that
///   loops until it is told to stop. It fades in and out over kMusicFade
///   samples and keeps its place while stopped, so a resume carries on where
///   the music was. StopAll leaves it alone.
/// - The sum passes a soft limiter: below 0.75 it is untouched, above it
///   bends smoothly towards 1 and never passes it, so no mix can clip.
class Mixer {
  public:
    static constexpr int kMaxVoices = 16;
    static constexpr int kFadeSamples = kAudioSampleRate * 5 / 1000;
    static constexpr int kMusicFade = kAudioSampleRate / 4;

    /// The clips this mixer can play, fixed for its life; indices into this
    /// list name them in Play.
    explicit Mixer(std::vector<SoundClip> clips);

    const std::vector<SoundClip>& clips() const { return clips_; }

    /// Game thread: queues clip `clip` at `gain` (1 = as synthesised). False
    /// when the index is unknown or the queue is full (the play is dropped).
    bool Play(int clip, float gain = 1);
    /// Game thread: queues a cut-off of every voice, playing or pending.
    bool StopAll();
    /// Game thread: the music from now on: clip `clip` looping at `gain`, or
    /// with clip -1 none (it fades out and keeps its place). The same clip
    /// again resumes where it stopped; another one starts from its
    /// beginning. False when the index is unknown or the queue is full.
    bool SetMusic(int clip, float gain = 1);

    /// Audio thread: applies the queued commands, then writes `frames`
    /// samples to `out` (overwriting it).
    void Mix(float* out, std::size_t frames);

    /// Audio thread (or when no audio thread runs): voices now sounding,
    /// the music apart.
    int ActiveVoices() const;
    /// Audio thread (or when no audio thread runs): whether the music is
    /// sounding, fading included.
    bool MusicSounding() const {
        return music_.clip >= 0 && (music_.gain > 0 || music_.target > 0);
    }

  private:
    struct Command {
        enum Kind : std::uint8_t { kPlay, kStopAll, kMusic } kind;
        std::int16_t clip;
        float gain;
    };
    struct Voice {
        int clip = -1;  ///< -1: free
        std::size_t position = 0;
        float gain = 0;
        int fadeLeft = 0;  ///< >0: fading out, samples to go
        std::uint64_t started = 0;
        int nextClip = -1;  ///< starts here once the fade ends
        float nextGain = 0;
    };

    struct Music {
        int clip = -1;
        std::size_t position = 0;
        float gain = 0;  ///< now; moves towards target by 1/kMusicFade a sample
        float target = 0;
    };

    void Start(int clip, float gain);
    void ChangeMusic(int clip, float gain);
    void RenderVoice(Voice& v, float* out, std::size_t frames);
    void RenderMusic(float* out, std::size_t frames);

    std::vector<SoundClip> clips_;
    std::array<Voice, kMaxVoices> voices_{};
    Music music_;
    std::uint64_t starts_ = 0;
    CommandRing<Command, 256> commands_;
};

/// The limiter the mixer applies to its sum; exposed for tests.
float SoftLimit(float x);

}  // namespace engine
