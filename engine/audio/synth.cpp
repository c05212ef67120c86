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
        case Wave::Square: {
            // The third and fifth harmonics from the first alone, one sine a
            // sample instead of three: sin 3p = 3s - 4s^3,
            // sin 5p = 5s - 20s^3 + 16s^5.
            const float s = std::sin(phase), s2 = s * s;
            const float third = s * (3 - 4 * s2);
            const float fifth = s * (5 - s2 * (20 - 16 * s2));
            return wave == Wave::Triangle ? 0.8106f * (s - third / 9 + fifth / 25)
                                          : 0.9f * (s + third / 3 + fifth / 5);
        }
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
    // Two state-variable band-passes in a row for the noise wave.
    float low1 = 0, band1 = 0, low2 = 0, band2 = 0;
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
            low1 += f * band1;
            band1 += f * (white - low1 - damping * band1);
            low2 += f * band2;
            band2 += f * (band1 - low2 - damping * band2);
            sample = band2;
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

/// Every note summed into one buffer, at least `atLeastSeconds` long.
std::vector<float> Render(std::span<const ToneNote> notes, float atLeastSeconds) {
    float end = atLeastSeconds;
    for (const ToneNote& n : notes) end = std::max(end, n.at + n.length);
    std::vector<float> samples(static_cast<std::size_t>(end * kAudioSampleRate) + 1, 0.0f);
    std::uint32_t seed = 0x9e3779b9u;
    for (const ToneNote& n : notes) {
        RenderNote(n, seed, samples);
        seed = seed * 1664525u + 1013904223u;
    }
    return samples;
}

}  // namespace

float Loudness(std::span<const float> samples) {
    constexpr std::size_t kBlock = kAudioSampleRate / 200;  // 5 ms
    std::vector<double> blocks;
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, samples.size() - at);
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i)
            sum += static_cast<double>(samples[at + i]) * samples[at + i];
        blocks.push_back(sum / static_cast<double>(n));
    }
    const double loudest = blocks.empty() ? 0 : *std::max_element(blocks.begin(), blocks.end());
    if (loudest <= 0) return -200;
    double sum = 0;
    int counted = 0;
    for (double b : blocks) {
        if (b < loudest / 100) continue;  // -20 dB in power
        sum += b;
        ++counted;
    }
    return static_cast<float>(10 * std::log10(sum / counted));
}

void LevelTo(std::span<float> samples, float loudnessDb) {
    const float now = Loudness(samples);
    if (now <= -200) return;
    const float scale = std::pow(10.0f, (loudnessDb - now) / 20);
    for (float& s : samples) s *= scale;
}

SoundClip Synthesize(std::string name, std::span<const ToneNote> notes, float loudnessDb) {
    std::vector<float> samples = Render(notes, 0);
    LevelTo(samples, loudnessDb);
    return {std::move(name), std::move(samples)};
}

SoundClip SynthesizeLoop(std::string name, std::span<const ToneNote> notes, float seconds,
                         float loudnessDb) {
    std::vector<float> samples = Render(notes, seconds);
    const auto length = static_cast<std::size_t>(std::max(0.0f, seconds) * kAudioSampleRate);
    if (length == 0) return {std::move(name), {}};
    for (std::size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
    LevelTo(samples, loudnessDb);
    return {std::move(name), std::move(samples)};
}

}  // namespace engine
