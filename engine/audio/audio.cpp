#include "engine/audio/audio.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

class SilentAudio final : public AudioBackend {
  public:
    void Play(int /*clip*/, float /*gain*/) override {}
    void StopAll() override {}
    void SetMusic(int /*clip*/, float /*gain*/) override {}
};

SilentAudio gSilent;
AudioBackend* gCurrent = &gSilent;

Audio::PlayListener& Listener() {
    static Audio::PlayListener listener;
    return listener;
}

std::vector<SoundClip>& Bank() {
    static std::vector<SoundClip> clips;
    return clips;
}

}  // namespace

void Audio::SetClips(std::vector<SoundClip> clips) {
    Bank() = std::move(clips);
}

const std::vector<SoundClip>& Audio::Clips() {
    return Bank();
}

int Audio::Find(std::string_view name) {
    const auto& bank = Bank();
    const auto it =
        std::find_if(bank.begin(), bank.end(), [&](const SoundClip& c) { return c.name == name; });
    return it == bank.end() ? -1 : static_cast<int>(it - bank.begin());
}

bool Audio::Play(std::string_view name, float gain, int variant) {
    const auto& bank = Bank();
    int clip = -1;
    for (std::size_t i = 0; i < bank.size(); ++i) {
        if (bank[i].name != name) continue;
        clip = static_cast<int>(i);
        if (variant-- <= 0) break;
    }
    if (clip < 0) return false;
    if (const PlayListener& listener = Listener()) listener(name);
    backend().Play(clip, gain);
    return true;
}

bool Audio::PlayMusic(std::string_view name, float gain) {
    const int clip = Find(name);
    if (clip < 0) return false;
    backend().SetMusic(clip, gain);
    return true;
}

void Audio::SetPlayListener(PlayListener listener) {
    Listener() = std::move(listener);
}

AudioBackend& Audio::backend() {
    return *gCurrent;
}

AudioBackend* Audio::SetBackend(AudioBackend* backend) {
    AudioBackend* previous = gCurrent == &gSilent ? nullptr : gCurrent;
    gCurrent = backend ? backend : &gSilent;
    return previous;
}

}  // namespace engine
