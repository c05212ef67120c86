#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::kAudioSampleRate;
using engine::ToneNote;
using engine::Wave;

// A note that rings past a loop's end is heard at the loop's start, where
// the next time round plays it, rather than cut off at the seam.
TEST(Synth, ALoopFoldsWhatRingsPastItsEndOntoItsStart) {
    const ToneNote late[] = {{0.9f, 0.3f, 440, 440, Wave::Sine, 1, 0}};
    const auto loop = engine::SynthesizeLoop("loop", late, 1.0f, -20);
    ASSERT_EQ(loop.samples.size(), static_cast<std::size_t>(kAudioSampleRate));
    float head = 0, middle = 0;
    for (std::size_t i = 0; i < loop.samples.size(); ++i) {
        const float a = std::fabs(loop.samples[i]);
        if (i < kAudioSampleRate / 10) head = std::max(head, a);
        if (i > kAudioSampleRate / 5 && i < kAudioSampleRate * 4 / 5) middle = std::max(middle, a);
    }
    EXPECT_GT(head, 0.05f) << "the last 0.2 s of the note opens the loop";
    EXPECT_EQ(middle, 0.0f);
    EXPECT_TRUE(engine::SynthesizeLoop("none", late, 0, -20).samples.empty());
}

// Loudness gates out the silence: a tick with half a second of nothing
// after it is levelled exactly as the tick alone, where a plain RMS would
// push it 11 dB up.
TEST(Synth, SilenceAfterASoundDoesNotChangeItsLevel) {
    const ToneNote tick[] = {{0, 0.04f, 1000, 1000, Wave::Sine, 1, 0.01f}};
    const ToneNote padded[] = {{0, 0.04f, 1000, 1000, Wave::Sine, 1, 0.01f},
                               {0.5f, 0.04f, 1000, 1000, Wave::Sine, 0, 0}};
    const auto a = engine::Synthesize("tick", tick, -24);
    const auto b = engine::Synthesize("padded", padded, -24);
    ASSERT_GT(b.samples.size(), a.samples.size() * 10);
    EXPECT_NEAR(engine::Loudness(a.samples), -24, 0.01);
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        ASSERT_NEAR(a.samples[i], b.samples[i], 1e-6) << i;
    EXPECT_EQ(engine::Loudness(std::vector<float>(480, 0.0f)), -200);
}

}  // namespace
