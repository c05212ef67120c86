#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

/// The headless backend: plays nothing and writes nothing, but keeps every
/// clip started, by name, with the game time of the frame that started it
/// (0 without a world), counts the cut-offs and keeps the music's name
/// (empty while none plays). Installs itself while it
/// lives and puts the previous backend back on destruction. A scenario run
/// keeps one that also passes every request on to the device backend it
/// replaced (`passOn`), so a windowed run is still heard.
class RecordingAudio final : public AudioBackend {
  public:
    struct Played {
        std::string name;
        double time = 0;
        int clip = -1;  ///< the bank's index: which variant of the name
    };

    explicit RecordingAudio(bool passOn = false);
    ~RecordingAudio() override;
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    void Play(int clip, float gain) override;
    void StopAll() override;
    void SetMusic(int clip, float gain) override;

    const std::vector<Played>& played() const { return played_; }
    /// The names alone, in order.
    std::vector<std::string> names() const;
    int stops() const { return stops_; }
    const std::string& music() const { return music_; }
    void Clear() {
        played_.clear();
        stops_ = 0;
    }

  private:
    AudioBackend* previous_;
    bool passOn_;
    std::vector<Played> played_;
    int stops_ = 0;
    std::string music_;
};

}  // namespace engine
