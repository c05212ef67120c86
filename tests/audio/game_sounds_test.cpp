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
#include "game/quiz/level_events.h"
#include "game/quiz/sound_controller.h"
#include "tests/support/fixture_world.h"

namespace {

const std::vector<std::string> kNames{"pickup", "putback", "swipe-yes", "swipe-no",
                                      "right",  "wrong",   "coin",      "roulette",
                                      "wheel",  "won",     "lost",      "tap"};

// The twelve, then the right chime's variants under its name, then the loop.
std::vector<std::string> BankNames() {
    std::vector<std::string> names = kNames;
    for (int i = 1; i < GameSounds::RightVariants(); ++i) names.emplace_back("right");
    names.emplace_back("music");
    return names;
}

TEST(GameSounds, TheBanksClipsStartAndEndAtSilenceWithoutClipping) {
    const auto clips = GameSounds::Make();
    std::vector<std::string> names;
    for (const auto& c : clips) {
        names.push_back(c.name);
        ASSERT_FALSE(c.samples.empty()) << c.name;
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 0.5f) << c.name << " leaves room for others";
        if (c.name == "music") continue;  // a loop: its ends meet (sound_figures_test)
        EXPECT_LT(c.samples.size(), static_cast<std::size_t>(engine::kAudioSampleRate * 3 / 2))
            << c.name << " is a short clip";
        // Both ends at rest: a clip that starts or stops mid-wave clicks.
        EXPECT_LT(std::fabs(c.samples.front()), 1e-3f) << c.name;
        EXPECT_LT(std::fabs(c.samples.back()), 1e-3f) << c.name;
    }
    EXPECT_EQ(names, BankNames());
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
    EXPECT_EQ(names, BankNames()) << "the indices a recorder names are the device's";
    GameSounds::Install();
    ASSERT_EQ(engine::Audio::Clips().size(), BankNames().size());
    EXPECT_EQ(engine::Audio::Clips()[2].samples, GameSounds::Make()[2].samples);
    GameSounds::InstallNames();
    EXPECT_FALSE(engine::Audio::Clips()[2].samples.empty()) << "a filled bank stays filled";
}

TEST(GameSounds, AllTwelveAtOnceOverTheMusicStayWithinFullScale) {
    engine::Mixer mixer(GameSounds::Make());
    mixer.SetMusic(static_cast<int>(mixer.clips().size()) - 1);
    for (int i = 0; i < 12; ++i) mixer.Play(i);
    std::vector<float> block(480);
    float peak = 0;
    for (int b = 0; b < 200; ++b) {
        mixer.Mix(block.data(), block.size());
        for (float s : block) peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "every clip is shorter than two seconds";
    EXPECT_TRUE(mixer.MusicSounding());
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

TEST_F(GameSoundsPlay, CoinsInABurstTickAtMostFourASecond) {
    // The twenty coins of a right answer land within a few frames.
    for (int f = 0; f < 150; ++f) {
        if (f < 5)
            for (int i = 0; i < 4; ++i) GameSounds::Play("coin");
        w.Frame();
        GameSounds::Update(w.world.time().time);
    }
    const auto& played = audio.played();
    ASSERT_EQ(played.size(), 4u) << "one at once, three waiting at most";
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_GE(played[i].time - played[i - 1].time, 0.25 - 1e-9) << i;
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

// The controller as the scene has it: the chime climbs with a streak, and
// the music follows both switches.
class SoundControllerTest : public GameSoundsPlay {
  protected:
    SoundControllerTest() {
        w.world.CreateObject("Sounds").AddComponent<SoundController>();
        w.Frame();
    }
    std::vector<int> Clips() const {
        std::vector<int> clips;
        for (const auto& p : audio.played()) clips.push_back(p.clip);
        return clips;
    }
};

TEST_F(SoundControllerTest, EachRightAnswerInARowPlaysTheNextHigherChime) {
    const int first = engine::Audio::Find("right");
    for (int i = 0; i < 7; ++i) SwipeManagerEvents::OnSwipeCard.Raise(true);
    SwipeManagerEvents::OnSwipeCard.Raise(false);
    SwipeManagerEvents::OnSwipeCard.Raise(true);
    SwipeManagerEvents::OnSwipeCard.Raise(true);
    SwipeManagerEvents::OnCurrentLevelStart.Raise();
    SwipeManagerEvents::OnSwipeCard.Raise(true);
    const int wrong = engine::Audio::Find("wrong");
    // The first right chime is the table's; its higher variants follow the
    // twelve in the bank, the fifth and later staying at the top.
    const auto step = [&](int k) { return k == 0 ? first : 11 + k; };
    EXPECT_EQ(Clips(), (std::vector<int>{step(0), step(1), step(2), step(3), step(4), step(4),
                                         step(4), wrong, step(0), step(1), step(0)}));
    for (const auto& name : audio.names()) EXPECT_TRUE(name == "right" || name == "wrong") << name;
}

TEST_F(SoundControllerTest, TheMusicPlaysWhileSoundAndMusicAreBothOn) {
    EXPECT_EQ(audio.music(), "music");
    GameSounds::SetMusicOn(false);
    w.Frame();
    EXPECT_EQ(audio.music(), "");
    EXPECT_FALSE(GameSounds::MusicOn()) << "kept in the preference store";
    GameSounds::SetMusicOn(true);
    w.Frame();
    EXPECT_EQ(audio.music(), "music");
    GlobalVariables::GameData->Settings.Sounds = false;
    w.Frame();
    EXPECT_EQ(audio.music(), "") << "SOUND off silences the music too";
    GlobalVariables::GameData->Settings.Sounds = true;
    w.Frame();
    EXPECT_EQ(audio.music(), "music");
    EXPECT_TRUE(audio.names().empty()) << "the music is no event a script hears";
}

}  // namespace
