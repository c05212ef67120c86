#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

/// Where play requests go: a device (SDL's audio device, the browser's Web
/// Audio), or a recorder headless. Clips are named by their index in
/// Audio::Clips(), which a backend reads when it opens.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts clip `clip` at `gain` (1 = as made).
    virtual void Play(int clip, float gain) = 0;
    /// Cuts off everything sounding, with a short fade.
    virtual void StopAll() = 0;
};

/// The program's sound bank and its current backend. Main thread only.
class Audio {
  public:
    /// Replaces the bank. Set it before a device backend opens: a backend
    /// takes its copy of the clips then.
    static void SetClips(std::vector<SoundClip> clips);
    static const std::vector<SoundClip>& Clips();
    /// The clip's index in the bank; -1 when no clip has that name.
    static int Find(std::string_view name);

    /// Plays the clip named `name`; false (and nothing plays) for an
    /// unknown name.
    static bool Play(std::string_view name, float gain = 1);
    static void StopAll() { backend().StopAll(); }

    /// Told the name of every clip Play starts, whatever the backend (a
    /// scenario run checks the sounds this way); empty: nobody is told.
    using PlayListener = std::function<void(std::string_view name)>;
    static void SetPlayListener(PlayListener listener);

    /// The current backend; a silent one unless another is installed.
    static AudioBackend& backend();
    /// Installs `backend` (not owned; it must outlive its installation) or,
    /// with nullptr, the silent one. Returns the one it replaces.
    static AudioBackend* SetBackend(AudioBackend* backend);
};

}  // namespace engine
