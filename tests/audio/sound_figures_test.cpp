// What the synthesised sounds measure like, read back from their samples
// with measurements of this file's own (an FFT, the sounding span's RMS),
// not with the synthesiser's levelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "game/quiz/game_sounds.h"

namespace {

constexpr std::size_t kFrame = 1024;
constexpr double kRate = engine::kAudioSampleRate;

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double turn = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> w(std::cos(turn), std::sin(turn));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

/// The average magnitude spectrum over Hann-windowed frames that overlap by
/// half (bins 0 .. kFrame/2); a clip shorter than a frame is padded.
std::vector<double> Spectrum(const std::vector<float>& s) {
    std::vector<double> sum(kFrame / 2 + 1, 0.0);
    for (std::size_t at = 0; at == 0 || at + kFrame / 2 < s.size(); at += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (std::size_t i = 0; i < kFrame; ++i) {
            const double hann =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (kFrame - 1));
            a[i] = at + i < s.size() ? s[at + i] * hann : 0.0;
        }
        Fft(a);
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += std::abs(a[k]);
    }
    return sum;
}

double Hz(std::size_t bin) {
    return static_cast<double>(bin) * kRate / kFrame;
}

double Cosine(const std::vector<double>& x, const std::vector<double>& y) {
    double dot = 0, xx = 0, yy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        dot += x[k] * y[k];
        xx += x[k] * x[k];
        yy += y[k] * y[k];
    }
    return dot / std::sqrt(xx * yy);
}

/// The spectrum in dB over an 80 dB range below its top, as the ear weighs
/// it: quiet partials and skirts count nearly as much as the peak.
std::vector<double> DbSpectrum(const std::vector<float>& s) {
    std::vector<double> x = Spectrum(s);
    const double top = *std::max_element(x.begin(), x.end());
    for (double& v : x) v = std::max(0.0, 80 + 20 * std::log10(v / top + 1e-12));
    return x;
}

double Centroid(const std::vector<float>& s) {
    const auto x = Spectrum(s);
    double weighted = 0, total = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        weighted += Hz(k) * x[k];
        total += x[k];
    }
    return weighted / total;
}

/// The strongest frequency of the clip's first `seconds`.
double Pitch(const std::vector<float>& s, double seconds) {
    const std::vector<float> head(
        s.begin(), s.begin() + static_cast<std::ptrdiff_t>(
                                   std::min(s.size(), static_cast<std::size_t>(seconds * kRate))));
    const auto x = Spectrum(head);
    return Hz(static_cast<std::size_t>(std::max_element(x.begin(), x.end()) - x.begin()));
}

/// RMS in dB of full scale over the span from the first to the last sample
/// that reaches a tenth of the clip's peak: the part one hears.
double SoundingDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    const auto loud = [&](float v) { return std::fabs(v) >= peak / 10; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    double sum = 0;
    for (auto it = first; it != last; ++it) sum += static_cast<double>(*it) * *it;
    return 10 * std::log10(sum / static_cast<double>(last - first));
}

class SoundFigures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const auto& clip : GameSounds::Make()) {
            clips_.try_emplace(clip.name, clip.samples);  // the first of a name
            if (clip.name == "right") rights_.push_back(clip.samples);
        }
    }
    static const std::vector<float>& Clip(const std::string& name) { return clips_.at(name); }
    static inline std::map<std::string, std::vector<float>> clips_;
    static inline std::vector<std::vector<float>> rights_;
};

// Apart by the cosine of their magnitude spectra, and by that of their dB
// spectra, which weighs the skirts and faint partials the ear still hears.
TEST_F(SoundFigures, TheThreeTouchSoundsAreSpectrallyApart) {
    const char* touch[] = {"pickup", "putback", "tap"};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const auto& a = Clip(touch[i]);
            const auto& b = Clip(touch[j]);
            EXPECT_LT(Cosine(Spectrum(a), Spectrum(b)), 0.8) << touch[i] << " and " << touch[j];
            EXPECT_LT(Cosine(DbSpectrum(a), DbSpectrum(b)), 0.8)
                << touch[i] << " and " << touch[j] << " in dB";
        }
    }
}

TEST_F(SoundFigures, RouletteAndSwipesSoundBelowFourKilohertz) {
    for (const char* name : {"roulette", "wheel", "swipe-yes", "swipe-no"})
        EXPECT_LT(Centroid(Clip(name)), 4000) << name;
}

// Interface sounds about -24 dB, the answers and the level's end about -18,
// each within 2 dB; the coin below the interface and the music below all.
TEST_F(SoundFigures, LoudnessIsLevelledByKind) {
    for (const char* name :
         {"pickup", "putback", "swipe-yes", "swipe-no", "roulette", "wheel", "tap"})
        EXPECT_NEAR(SoundingDb(Clip(name)), -24, 2) << name;
    for (const char* name : {"right", "wrong", "won", "lost"})
        EXPECT_NEAR(SoundingDb(Clip(name)), -18, 2) << name;
    for (const auto& right : rights_) EXPECT_NEAR(SoundingDb(right), -18, 2) << "a streak's chime";
    EXPECT_LT(SoundingDb(Clip("coin")), -26) << "coins are softer than the interface";
    EXPECT_LT(SoundingDb(Clip("music")), -28) << "the music stays under everything";
    EXPECT_GT(SoundingDb(Clip("music")), -40) << "yet it is heard";
}

TEST_F(SoundFigures, EveryRightAnswerInARowChimesHigher) {
    ASSERT_EQ(static_cast<int>(rights_.size()), GameSounds::RightVariants());
    ASSERT_GE(rights_.size(), 4u);
    double last = 0;
    for (std::size_t i = 0; i < rights_.size(); ++i) {
        const double pitch = Pitch(rights_[i], 0.08);
        EXPECT_GT(pitch, last * 1.05) << "chime " << i << " at " << pitch << " Hz";
        last = pitch;
    }
}

// The loop's end runs into its start: the step there is no bigger than the
// music's usual steps. And it fills the time: no tenth of a second of it is
// near digital silence.
TEST_F(SoundFigures, TheMusicLoopsWithoutASeamOrASilence) {
    const auto& music = Clip("music");
    ASSERT_GT(music.size(), static_cast<std::size_t>(8 * kRate)) << "long enough not to nag";
    float biggest = 0;
    for (std::size_t i = 1; i < music.size(); ++i)
        biggest = std::max(biggest, std::fabs(music[i] - music[i - 1]));
    EXPECT_LE(std::fabs(music.front() - music.back()), biggest);
    const auto tenth = static_cast<std::size_t>(kRate / 10);
    for (std::size_t at = 0; at + tenth <= music.size(); at += tenth) {
        double sum = 0;
        for (std::size_t i = at; i < at + tenth; ++i)
            sum += static_cast<double>(music[i]) * music[i];
        ASSERT_GT(10 * std::log10(sum / static_cast<double>(tenth)), -50)
            << "near silence at " << static_cast<double>(at) / kRate << " s";
    }
}

}  // namespace
