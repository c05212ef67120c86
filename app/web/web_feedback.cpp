#include "app/web/web_feedback.h"

#include <emscripten/emscripten.h>

#include <cstddef>

// The page's side lives in sound.js (window.quizSound); each call is a no-op
// when the page has none.
// clang-format off
EM_JS(void, quiz_js_sound_clip, (int index, const float* samples, int count, int rate), {
  if (window.quizSound)
    window.quizSound.addClip(index, HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, quiz_js_sound_play, (int index, float gain), {
  if (window.quizSound) window.quizSound.play(index, gain);
});
EM_JS(void, quiz_js_sound_stop_all, (), {
  if (window.quizSound) window.quizSound.stopAll();
});
EM_JS(void, quiz_js_sound_music, (int index, float gain), {
  if (window.quizSound) window.quizSound.music(index, gain);
});
EM_JS(void, quiz_js_vibrate, (int kind), {
  if (window.quizSound) window.quizSound.vibrate(kind);
});
// clang-format on

namespace app_web {

namespace {
// The page's pattern numbers: 0 plain vibration, then the kinds it tells
// apart; every other kind plays as a light tap.
int PatternNumber(engine::HapticType type) {
    switch (type) {
        case engine::HapticType::Success:
            return 1;
        case engine::HapticType::Failure:
            return 2;
        case engine::HapticType::SoftImpact:
            return 3;
        default:
            return 4;
    }
}
}  // namespace

WebAudio::WebAudio() : previous_(engine::Audio::SetBackend(this)) {}

void WebAudio::SendClips() {
    const auto& clips = engine::Audio::Clips();
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (!clips[i].samples.empty())
            quiz_js_sound_clip(static_cast<int>(i), clips[i].samples.data(),
                               static_cast<int>(clips[i].samples.size()), engine::kAudioSampleRate);
}

WebAudio::~WebAudio() {
    engine::Audio::SetBackend(previous_);
}

void WebAudio::Play(int clip, float gain) {
    quiz_js_sound_play(clip, gain);
}

void WebAudio::StopAll() {
    quiz_js_sound_stop_all();
}

void WebAudio::SetMusic(int clip, float gain) {
    quiz_js_sound_music(clip, gain);
}

WebHaptics::WebHaptics() : previous_(engine::Haptics::SetBackend(this)) {}

WebHaptics::~WebHaptics() {
    engine::Haptics::SetBackend(previous_);
}

void WebHaptics::Play(engine::HapticType type) {
    quiz_js_vibrate(PatternNumber(type));
}

void WebHaptics::Vibrate() {
    quiz_js_vibrate(0);
}

}  // namespace app_web
