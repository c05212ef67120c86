#include "game/quiz/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/audio/recording_audio.h"
#include "game/persistence/global_variables.h"
#include "tests/support/fixture_world.h"

namespace {

const std::vector<std::string> kNames{"pickup", "putback", "swipe-yes", "swipe-no",
                                      "right",  "wrong",   "coin",      "roulette",
                                      "wheel",  "won",     "lost",      "tap"};

TEST(GameSounds, TwelveNamedClipsStartAndEndAtSilenceWithoutClipping) {
    const auto clips = GameSounds::Make();
    std::vector<std::string> names;
    for (const auto& c : clips) {
        names.push_back(c.name);
        ASSERT_FALSE(c.samples.empty()) << c.name;
        EXPECT_LT(c.samples.size(), static_cast<std::size_t>(engine::kAudioSampleRate * 3 / 2))
            << c.name << " is a short clip";
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 0.5f) << c.name << " leaves room for others";
        EXPECT_GT(peak, 0.1f) << c.name << " is audible";
        // Both ends at rest: a clip that starts or stops mid-wave clicks.
        EXPECT_LT(std::fabs(c.samples.front()), 1e-3f) << c.name;
        EXPECT_LT(std::fabs(c.samples.back()), 1e-3f) << c.name;
    }
    EXPECT_EQ(names, kNames);
    EXPECT_EQ(GameSounds::Make()[2].samples, clips[2].samples) << "the same every run";
}

// Headless the bank needs names only; a device that opens later still gets
// the sound, and a bank a front end filled is left as it is.
TEST(GameSounds, TheNamesAloneFirstThenTheSamplesWhenADeviceWantsThem) {
    engine::Audio::SetClips({});
    GameSounds::InstallNames();
    std::vector<std::string> names;
    for (const auto& c : engine::Audio::Clips()) {
        names.push_back(c.name);
        EXPECT_TRUE(c.samples.empty()) << c.name;
    }
    EXPECT_EQ(names, kNames);
    GameSounds::Install();
    ASSERT_EQ(engine::Audio::Clips().size(), kNames.size());
    EXPECT_EQ(engine::Audio::Clips()[2].samples, GameSounds::Make()[2].samples);
    GameSounds::InstallNames();
    EXPECT_FALSE(engine::Audio::Clips()[2].samples.empty()) << "a filled bank stays filled";
}

TEST(GameSounds, AllTwelveAtOnceStayWithinFullScale) {
    engine::Mixer mixer(GameSounds::Make());
    for (int i = 0; i < 12; ++i) mixer.Play(i);
    std::vector<float> block(480);
    float peak = 0;
    for (int b = 0; b < 200; ++b) {
        mixer.Mix(block.data(), block.size());
        for (float s : block) peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "every clip is shorter than two seconds";
}

class GameSoundsPlay : public ::testing::Test {
  protected:
    GameSoundsPlay() {
        GameSounds::Install();
        GlobalVariables::GameData = std::make_shared<GameData>(
            0.5f, 0.5f, Vector3DataType{1, 2, 3}, Vector3DataType{40, 5, 6}, 0.1f,
            Vector3DataType{0, 3, -6}, Vector3DataType{20, 0, 0}, 1.0f, 1.0f);
    }
    ~GameSoundsPlay() override {
        GameSounds::StopAll();
        GlobalVariables::GameData.reset();
    }
    testing_support::FixtureWorld w;
    engine::RecordingAudio& audio = w.audio;
};

TEST_F(GameSoundsPlay, TheSoundsSettingIsReadOnEveryPlay) {
    GameSounds::Play("right");
    GlobalVariables::GameData->Settings.Sounds = false;
    GameSounds::Play("wrong");
    GlobalVariables::GameData->Settings.Sounds = true;
    GameSounds::Play("tap");
    EXPECT_EQ(audio.names(), (std::vector<std::string>{"right", "tap"}));
    GlobalVariables::GameData.reset();
    GameSounds::Play("tap");
    EXPECT_EQ(audio.played().size(), 2u) << "no save data: silent";
}

TEST_F(GameSoundsPlay, CoinsInABurstTickAtMostEightASecond) {
    for (int i = 0; i < 20; ++i) GameSounds::Play("coin");
    for (int f = 0; f < 120; ++f) {
        w.Frame();
        GameSounds::Update(w.world.time().time);
    }
    const auto& played = audio.played();
    ASSERT_EQ(played.size(), 9u) << "one at once, eight waiting at most";
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_GE(played[i].time - played[i - 1].time, 0.125 - 1e-9) << i;
}

TEST_F(GameSoundsPlay, StopAllForgetsTheWaitingCoins) {
    for (int i = 0; i < 5; ++i) GameSounds::Play("coin");
    GameSounds::StopAll();
    for (int f = 0; f < 60; ++f) {
        w.Frame();
        GameSounds::Update(w.world.time().time);
    }
    EXPECT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.stops(), 1);
}

}  // namespace
