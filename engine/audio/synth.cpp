#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRiseSeconds = 0.003f;
constexpr float kFallSeconds = 0.010f;

float Oscillator(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            return 0.8106f * (std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25);
        case Wave::Square:
            return 0.9f * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
        case Wave::Noise:
            break;
    }
    return 0;
}

/// Rise and closing fall of one note at `t` seconds (the decay runs apart,
/// as a factor per sample).
float Edges(const ToneNote& n, float t) {
    float level = t < kRiseSeconds ? t / kRiseSeconds : 1.0f;
    const float toEnd = n.length - t;
    if (toEnd < kFallSeconds) {
        const float x = std::max(0.0f, toEnd) / kFallSeconds;
        level *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * x);
    }
    return level;
}

void RenderNote(const ToneNote& n, std::uint32_t seed, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(n.at * kAudioSampleRate);
    const auto count = static_cast<std::size_t>(n.length * kAudioSampleRate);
    const float ratio = n.fromHz > 0 && n.toHz > 0 ? n.toHz / n.fromHz : 1.0f;
    // Pitch and decay advance by a factor per sample: no pow or exp in the loop.
    const double glide =
        count > 1 ? std::pow(static_cast<double>(ratio), 1.0 / static_cast<double>(count - 1))
                  : 1.0;
    const float fade = n.decay > 0 ? std::exp(-1.0f / (n.decay * kAudioSampleRate)) : 1.0f;
    const auto riseSamples = static_cast<std::size_t>(kRiseSeconds * kAudioSampleRate);
    double hz = n.fromHz;
    float decay = 1;
    float phase = 0;
    // State-variable band-pass for the noise wave.
    float low = 0, band = 0;
    std::uint32_t rng = seed | 1u;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kAudioSampleRate;
        float sample;
        if (n.wave == Wave::Noise) {
            rng ^= rng << 13;
            rng ^= rng >> 17;
            rng ^= rng << 5;
            const float white = static_cast<float>(rng) / 2147483648.0f - 1.0f;
            const float f =
                2 * std::sin(std::numbers::pi_v<float> * static_cast<float>(hz) / kAudioSampleRate);
            constexpr float damping = 0.7f;
            low += f * band;
            const float high = white - low - damping * band;
            band += f * high;
            sample = band;
        } else {
            sample = Oscillator(n.wave, phase);
            phase += kTwoPi * static_cast<float>(hz) / kAudioSampleRate;
            if (phase > kTwoPi) phase -= kTwoPi;
        }
        out[first + i] += sample * n.gain * decay * Edges(n, t);
        hz *= glide;
        if (i >= riseSamples) decay *= fade;
    }
}

}  // namespace

SoundClip Synthesize(std::string name, std::span<const ToneNote> notes, float peak) {
    float end = 0;
    for (const ToneNote& n : notes) end = std::max(end, n.at + n.length);
    std::vector<float> samples(static_cast<std::size_t>(end * kAudioSampleRate) + 1, 0.0f);
    std::uint32_t seed = 0x9e3779b9u;
    for (const ToneNote& n : notes) {
        RenderNote(n, seed, samples);
        seed = seed * 1664525u + 1013904223u;
    }
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    if (top > 0)
        for (float& s : samples) s *= peak / top;
    return {std::move(name), std::move(samples)};
}

}  // namespace engine
