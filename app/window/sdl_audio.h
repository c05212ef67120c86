#pragma once
#include <SDL.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"

namespace app_window {

/// Sound through SDL's audio device: the engine's mixer runs in the device's
/// callback (48 kHz float mono; SDL converts to whatever the device takes),
/// the music's loop among its voices.
/// Installs itself as the audio backend once open and takes itself out on
/// destruction. Without a device the game stays silent and says so once.
class SdlAudio final : public engine::AudioBackend {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the default device with the bank's clips (engine::Audio::Clips()
    /// as they are now). False when there is no device.
    bool Open();

    void Play(int clip, float gain) override { mixer_->Play(clip, gain); }
    void StopAll() override { mixer_->StopAll(); }
    void SetMusic(int clip, float gain) override { mixer_->SetMusic(clip, gain); }

  private:
    static void Fill(void* self, Uint8* stream, int bytes);

    std::unique_ptr<engine::Mixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool started_ = false;
    engine::AudioBackend* previous_ = nullptr;
};

}  // namespace app_window
