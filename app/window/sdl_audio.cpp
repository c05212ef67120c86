#include "app/window/sdl_audio.h"

#include <string>

#include "engine/base/log.h"

namespace app_window {

namespace {
// 512 samples: about 11 ms a callback, short enough that a sound follows its
// event within a frame or so.
constexpr Uint16 kCallbackSamples = 512;
}  // namespace

SdlAudio::~SdlAudio() {
    if (device_) {
        engine::Audio::SetBackend(previous_);
        SDL_CloseAudioDevice(device_);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("Window: no sound: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    mixer_ = std::make_unique<engine::Mixer>(engine::Audio::Clips());
    SDL_AudioSpec want{};
    want.freq = engine::kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kCallbackSamples;
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Log::Info(std::string("Window: no sound device: ") + SDL_GetError());
        return false;
    }
    previous_ = engine::Audio::SetBackend(this);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    // The device's thread: the mixer neither locks nor allocates.
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_->Mix(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace app_window
