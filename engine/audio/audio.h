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
    /// Cuts off every clip sounding, with a short fade; the music plays on.
    virtual void StopAll() = 0;
    /// The music from now on: clip `clip` looping at `gain`, or none with -1
    /// (it fades out, and the same clip set again resumes where it stopped).
    /// A state, not an event: setting what already plays changes nothing.
    virtual void SetMusic(int clip, float gain) = 0;
};

/// The program's sound bank and its current backend. Main thread only.
/// Clips that share a name are variants of one sound (a chime at rising
/// pitches, say): Play picks one by number, and whoever listens hears the
/// name alone.
class Audio {
  public:
    /// Replaces the bank. Set it before a device backend opens: a backend
    /// takes its copy of the clips then.
    static void SetClips(std::vector<SoundClip> clips);
    static const std::vector<SoundClip>& Clips();
    /// The clip's index in the bank; -1 when no clip has that name.
    static int Find(std::string_view name);

    /// Plays the clip named `name`, its `variant`-th one when the bank holds
    /// several of that name (the last one past their count); false (and
    /// nothing plays) for an unknown name.
    static bool Play(std::string_view name, float gain = 1, int variant = 0);
    static void StopAll() { backend().StopAll(); }
    /// Loops the clip named `name` as the music at `gain`; false (and the
    /// music stays as it is) for an unknown name. Listeners are not told:
    /// the music is a state, not an event.
    static bool PlayMusic(std::string_view name, float gain = 1);
    /// Fades the music out; PlayMusic with the same name resumes it.
    static void StopMusic() { backend().SetMusic(-1, 0); }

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
