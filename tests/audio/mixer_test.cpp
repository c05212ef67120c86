#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/alloc_counter.h"

namespace {

using engine::Mixer;
using engine::SoundClip;

// A clip holding `value` for `samples` samples: easy to read back from a mix.
SoundClip Flat(float value, std::size_t samples) {
    return {"flat", std::vector<float>(samples, value)};
}

std::vector<float> MixBlock(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, VoicesSumWithTheirGainsAndEndWithTheirClips) {
    Mixer mixer({Flat(0.2f, 100), Flat(0.1f, 300)});
    ASSERT_TRUE(mixer.Play(0, 1.0f));
    ASSERT_TRUE(mixer.Play(1, 0.5f));
    const auto out = MixBlock(mixer, 400);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[99], 0.25f);
    EXPECT_FLOAT_EQ(out[100], 0.05f);
    EXPECT_FLOAT_EQ(out[299], 0.05f);
    EXPECT_FLOAT_EQ(out[300], 0.0f) << "the block is overwritten, not added to";
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FALSE(mixer.Play(2)) << "no such clip";
    EXPECT_FALSE(mixer.Play(-1));
}

TEST(Mixer, StopAllFadesEveryVoiceOutOverFiveMilliseconds) {
    Mixer mixer({Flat(0.5f, 48000)});
    mixer.Play(0);
    mixer.Play(0);
    MixBlock(mixer, 64);
    mixer.StopAll();
    const auto out = MixBlock(mixer, 480);
    EXPECT_EQ(Mixer::kFadeSamples, 240);
    EXPECT_FLOAT_EQ(out[0], engine::SoftLimit(1.0f)) << "the fade starts from full level";
    for (int i = 1; i < Mixer::kFadeSamples; ++i) {
        ASSERT_LE(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(i - 1)]) << i;
        // No step bigger than the ramp's own (a click would be one).
        ASSERT_LT(out[static_cast<std::size_t>(i - 1)] - out[static_cast<std::size_t>(i)], 0.01f)
            << i;
    }
    EXPECT_NEAR(out[Mixer::kFadeSamples - 1], 0.0f, 0.01f);
    EXPECT_EQ(out[Mixer::kFadeSamples], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, ASeventeenthPlayCutsTheOldestVoiceAndTakesItsSlot) {
    // Clip 0 is long and quiet, clip 1 marks the newcomer.
    Mixer mixer({Flat(0.01f, 48000), Flat(0.02f, 48000)});
    for (int i = 0; i < Mixer::kMaxVoices; ++i) mixer.Play(0);
    MixBlock(mixer, 16);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
    mixer.Play(1);
    const auto out = MixBlock(mixer, Mixer::kFadeSamples + 16);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
    // While the oldest fades, 15 voices sound whole; then the newcomer joins.
    EXPECT_NEAR(out[Mixer::kFadeSamples + 8], 15 * 0.01f + 0.02f, 1e-4);
}

TEST(Mixer, SoftLimitLeavesQuietSamplesAloneAndNeverPassesOne) {
    for (float x : {0.0f, 0.3f, -0.5f, 0.75f}) EXPECT_FLOAT_EQ(engine::SoftLimit(x), x);
    float last = 0.75f;
    for (float x : {0.8f, 1.0f, 2.0f, 8.0f, 100.0f}) {
        const float y = engine::SoftLimit(x);
        EXPECT_GE(y, last);
        EXPECT_LE(y, 1.0f);
        EXPECT_FLOAT_EQ(engine::SoftLimit(-x), -y);
        last = y;
    }
}

// A music clip whose every sample says where it is: 0.001 at 0 up to 0.5.
SoundClip Ramp(std::size_t samples) {
    SoundClip clip{"ramp", {}};
    for (std::size_t i = 0; i < samples; ++i)
        clip.samples.push_back(0.001f + 0.499f * static_cast<float>(i) / (samples - 1));
    return clip;
}

TEST(Mixer, TheMusicLoopsFadesAndResumesWhereItStopped) {
    constexpr std::size_t kLength = 1000;
    const SoundClip ramp = Ramp(kLength);
    Mixer mixer({ramp, Flat(0.2f, 48000)});
    ASSERT_TRUE(mixer.SetMusic(0));
    auto out = MixBlock(mixer, Mixer::kMusicFade + 2 * kLength);
    // The fade-in rises a step a sample, then the clip comes round and round.
    EXPECT_NEAR(out[999], ramp.samples[999] * 1000.0f / Mixer::kMusicFade, 1e-4);
    for (std::size_t i = Mixer::kMusicFade; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], ramp.samples[i % kLength]) << i;
    std::size_t played = out.size();

    mixer.StopAll();
    mixer.Play(1);
    mixer.StopAll();
    out = MixBlock(mixer, 400);
    EXPECT_FLOAT_EQ(out[399], ramp.samples[(played + 399) % kLength]) << "StopAll leaves it";
    played += out.size();

    ASSERT_TRUE(mixer.SetMusic(-1));
    out = MixBlock(mixer, Mixer::kMusicFade + 100);
    EXPECT_GT(out[Mixer::kMusicFade / 2], 0.0f) << "it fades, it does not cut";
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(mixer.MusicSounding());
    played += Mixer::kMusicFade;
    MixBlock(mixer, 5000);

    mixer.SetMusic(0);
    out = MixBlock(mixer, Mixer::kMusicFade + 10);
    // Within a sample or two: the fades step in floats.
    EXPECT_NEAR(out.back(), ramp.samples[(played + out.size() - 1) % kLength], 0.0011)
        << "the same music again carries on where it stopped";
    EXPECT_FALSE(mixer.SetMusic(2)) << "no such clip";
}

TEST(Mixer, PlayStopAndMixAllocateNothing) {
    Mixer mixer({Flat(0.1f, 4800), Flat(0.2f, 100)});
    std::vector<float> block(480);
    const auto before = bench::AllocationCount();
    for (int round = 0; round < 50; ++round) {
        mixer.SetMusic(round % 3 == 0 ? -1 : 0, 0.5f);
        for (int i = 0; i < 20; ++i) mixer.Play(i % 2, 0.5f);  // past 16: voices are stolen
        mixer.Mix(block.data(), block.size());
        if (round % 7 == 0) mixer.StopAll();
        mixer.Mix(block.data(), block.size());
    }
    const auto after = bench::AllocationCount();
    EXPECT_EQ(after, before);
}

TEST(Mixer, AFullQueueDropsPlaysUntilTheNextMix) {
    Mixer mixer({Flat(0.1f, 10)});
    int accepted = 0;
    while (mixer.Play(0) && accepted < 10000) ++accepted;
    EXPECT_GT(accepted, Mixer::kMaxVoices);
    EXPECT_LT(accepted, 10000);
    MixBlock(mixer, 8);
    EXPECT_TRUE(mixer.Play(0));
}

}  // namespace
