#pragma once
#include "engine/audio/audio.h"
#include "engine/platform/haptics.h"

namespace app_web {

/// Sound through the browser's Web Audio (sound.js on the page). The clips
/// are handed to the page by SendClips; the page's audio context starts on
/// the first touch or key, as browsers require, and plays are dropped until
/// then. Installed as the audio backend while it lives.
class WebAudio final : public engine::AudioBackend {
  public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void Play(int clip, float gain) override;
    void StopAll() override;
    void SetMusic(int clip, float gain) override;
    /// Hands the page every clip of the bank that has its samples.
    void SendClips();

  private:
    engine::AudioBackend* previous_;
};

/// Haptics through the browser's Vibration API where the device has one
/// (sound.js): success, failure and soft impact as distinct short patterns,
/// a plain vibration of the usual length. Installed while it lives.
class WebHaptics final : public engine::HapticBackend {
  public:
    WebHaptics();
    ~WebHaptics() override;
    WebHaptics(const WebHaptics&) = delete;
    WebHaptics& operator=(const WebHaptics&) = delete;

    void Play(engine::HapticType type) override;
    void Vibrate() override;

  private:
    engine::HapticBackend* previous_;
};

}  // namespace app_web
