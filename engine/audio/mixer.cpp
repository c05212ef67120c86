#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float kLimitKnee = 0.75f;
}

float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= kLimitKnee) return x;
    // tanh keeps value and slope continuous at the knee and stays below 1.
    const float room = 1 - kLimitKnee;
    const float y = kLimitKnee + room * std::tanh((a - kLimitKnee) / room);
    return x < 0 ? -y : y;
}

Mixer::Mixer(std::vector<SoundClip> clips) : clips_(std::move(clips)) {}

bool Mixer::Play(int clip, float gain) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return false;
    return commands_.Push({Command::kPlay, static_cast<std::int16_t>(clip), gain});
}

bool Mixer::StopAll() {
    return commands_.Push({Command::kStopAll, -1, 0});
}

bool Mixer::SetMusic(int clip, float gain) {
    if (clip < -1 || clip >= static_cast<int>(clips_.size())) return false;
    return commands_.Push({Command::kMusic, static_cast<std::int16_t>(clip), gain});
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip >= 0; }));
}

void Mixer::Start(int clip, float gain) {
    for (Voice& v : voices_) {
        if (v.clip < 0) {
            v = Voice{clip, 0, gain, 0, ++starts_, -1, 0};
            return;
        }
    }
    // All busy: the oldest voice fades out and hands its slot on. A voice
    // already fading keeps its fade; the newest play waiting wins the slot.
    Voice* oldest = &voices_[0];
    for (Voice& v : voices_)
        if (v.started < oldest->started) oldest = &v;
    if (oldest->fadeLeft == 0) oldest->fadeLeft = kFadeSamples;
    oldest->nextClip = clip;
    oldest->nextGain = gain;
    oldest->started = ++starts_;
}

void Mixer::ChangeMusic(int clip, float gain) {
    if (clip < 0) {
        music_.target = 0;
        return;
    }
    if (clip != music_.clip) music_ = Music{clip, 0, 0, 0};
    music_.target = clips_[static_cast<std::size_t>(clip)].samples.empty() ? 0 : gain;
}

void Mixer::RenderMusic(float* out, std::size_t frames) {
    if (music_.clip < 0 || (music_.gain == 0 && music_.target == 0)) return;
    const std::vector<float>& s = clips_[static_cast<std::size_t>(music_.clip)].samples;
    if (s.empty()) return;
    constexpr float step = 1.0f / kMusicFade;
    std::size_t i = 0;
    while (i < frames) {
        if (music_.position >= s.size()) music_.position = 0;
        const std::size_t n = std::min(frames - i, s.size() - music_.position);
        const float* src = s.data() + music_.position;
        float* dst = out + i;
        std::size_t k = 0;
        if (music_.gain == music_.target) {
            const float g = music_.gain;
            for (; k < n; ++k) dst[k] += src[k] * g;
        } else {
            float g = music_.gain;
            const float target = music_.target;
            for (; k < n && (g > 0 || target > 0); ++k) {
                g = g < target ? std::min(target, g + step) : std::max(target, g - step);
                dst[k] += src[k] * g;
            }
            music_.gain = g;
        }
        music_.position += k;
        i += k;
        // Faded out: the place is kept for a resume.
        if (music_.gain == 0 && music_.target == 0) return;
    }
}

void Mixer::RenderVoice(Voice& v, float* out, std::size_t frames) {
    // A voice ends at its clip's end or its fade's; a play waiting for the
    // slot starts right there, in the same block.
    const auto finish = [](Voice& done) {
        if (done.nextClip >= 0)
            done = Voice{done.nextClip, 0, done.nextGain, 0, done.started, -1, 0};
        else
            done.clip = -1;
    };
    std::size_t i = 0;
    while (i < frames && v.clip >= 0) {
        const std::vector<float>& s = clips_[static_cast<std::size_t>(v.clip)].samples;
        if (v.position >= s.size()) {
            finish(v);
            continue;
        }
        std::size_t n = std::min(frames - i, s.size() - v.position);
        const float* src = s.data() + v.position;
        float* dst = out + i;
        if (v.fadeLeft > 0) {
            n = std::min(n, static_cast<std::size_t>(v.fadeLeft));
            constexpr float step = 1.0f / kFadeSamples;
            float f = static_cast<float>(v.fadeLeft) * step;
            for (std::size_t k = 0; k < n; ++k, f -= step) dst[k] += src[k] * v.gain * f;
            v.fadeLeft -= static_cast<int>(n);
            v.position += n;
            i += n;
            if (v.fadeLeft == 0) finish(v);
        } else {
            for (std::size_t k = 0; k < n; ++k) dst[k] += src[k] * v.gain;
            v.position += n;
            i += n;
        }
    }
}

void Mixer::Mix(float* out, std::size_t frames) {
    Command c{};
    while (commands_.Pop(c)) {
        if (c.kind == Command::kPlay) {
            Start(c.clip, c.gain);
        } else if (c.kind == Command::kMusic) {
            ChangeMusic(c.clip, c.gain);
        } else {
            for (Voice& v : voices_) {
                v.nextClip = -1;
                if (v.clip >= 0 && v.fadeLeft == 0) v.fadeLeft = kFadeSamples;
            }
        }
    }
    std::fill(out, out + frames, 0.0f);
    RenderMusic(out, frames);
    for (Voice& v : voices_)
        if (v.clip >= 0) RenderVoice(v, out, frames);
    for (std::size_t i = 0; i < frames; ++i) out[i] = SoftLimit(out[i]);
}

}  // namespace engine
