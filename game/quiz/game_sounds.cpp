#include "game/quiz/game_sounds.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/loop/world.h"
#include "engine/platform/preferences.h"
#include "game/persistence/global_variables.h"

namespace {

using engine::ToneNote;
using engine::Wave;

// Loudness of the finished clips, in dB below full scale (engine::Loudness):
// the answers and the level's end lead, the interface sits 6 dB under them,
// the coins under that, the music under everything.
constexpr float kAnswerDb = -18;
constexpr float kUiDb = -24;
constexpr float kCoinDb = -28;
constexpr float kMusicDb = -31;

struct SoundRecipe {
    const char* name;
    float loudnessDb;
    std::initializer_list<ToneNote> notes;
};

// Note pitches of the tunes, in Hz.
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, C5 = 523.25f, E5 = 659.25f, G5 = 783.99f,
                C6 = 1046.50f, B6 = 1975.53f, E7 = 2637.02f;

// The three touch sounds live in three registers (low, middle, high), so
// none is mistaken for another: a card lifted, a card let go, a button.
// {at, length, from Hz, to Hz, wave, gain, decay}
const std::array<SoundRecipe, 12> kRecipes{{
    // A card lifts: a round blip bending upwards.
    {"pickup", kUiDb, {{0, 0.08f, 700, 1150, Wave::Sine, 1, 0.045f}}},
    // It settles back on the deck: a low soft thock.
    {"putback", kUiDb, {{0, 0.11f, 330, 230, Wave::Sine, 1, 0.045f}}},
    // Whooshes: noise in a band low enough to sound like air, not hiss,
    // sweeping up for yes and down for no, under a faint tone that says which.
    {"swipe-yes",
     kUiDb,
     {{0, 0.22f, 380, 1300, Wave::Noise, 1, 0.10f},
      {0.03f, 0.12f, 520, 780, Wave::Sine, 0.10f, 0.06f}}},
    {"swipe-no",
     kUiDb,
     {{0, 0.22f, 1300, 360, Wave::Noise, 1, 0.10f},
      {0.03f, 0.12f, 520, 350, Wave::Sine, 0.10f, 0.06f}}},
    // The right answer: a rising major third; a streak plays it higher
    // (RightChime).
    {"right", kAnswerDb, {}},
    // A low falling two-note buzz.
    {"wrong",
     kAnswerDb,
     {{0, 0.18f, 220, 216, Wave::Triangle, 1, 0.10f},
      {0, 0.16f, 110, 108, Wave::Square, 0.25f, 0.08f},
      {0.14f, 0.32f, 185, 170, Wave::Triangle, 1, 0.14f},
      {0.14f, 0.28f, 92, 85, Wave::Square, 0.25f, 0.10f}}},
    // A small two-step coin tick, soft enough to sit under the chime.
    {"coin",
     kCoinDb,
     {{0, 0.04f, B6, B6, Wave::Sine, 1, 0.015f}, {0.03f, 0.07f, E7, E7, Wave::Sine, 0.8f, 0.02f}}},
    // One tick of the opponent roulette: a hollow wooden tock.
    {"roulette",
     kUiDb,
     {{0, 0.04f, 950, 820, Wave::Sine, 1, 0.010f},
      {0, 0.03f, 475, 430, Wave::Sine, 0.5f, 0.012f},
      {0, 0.02f, 1200, 1200, Wave::Noise, 0.3f, 0.004f}}},
    // One tick of the category wheel: a lower, drier ratchet.
    {"wheel",
     kUiDb,
     {{0, 0.035f, 620, 520, Wave::Triangle, 1, 0.009f},
      {0, 0.025f, 1500, 1500, Wave::Noise, 0.5f, 0.005f}}},
    // Won: a rising major arpeggio that rings out.
    {"won",
     kAnswerDb,
     {{0, 0.14f, C5, C5, Wave::Triangle, 1, 0.08f},
      {0.10f, 0.14f, E5, E5, Wave::Triangle, 1, 0.08f},
      {0.20f, 0.14f, G5, G5, Wave::Triangle, 1, 0.08f},
      {0.30f, 0.60f, C6, C6, Wave::Triangle, 1, 0.22f},
      {0.30f, 0.45f, 2 * C6, 2 * C6, Wave::Sine, 0.2f, 0.12f}}},
    // Lost: a slow falling minor line, the last note sagging.
    {"lost",
     kAnswerDb,
     {{0, 0.22f, G4, G4, Wave::Triangle, 1, 0.12f},
      {0.18f, 0.22f, Eb4, Eb4, Wave::Triangle, 1, 0.12f},
      {0.36f, 0.65f, C4, 0.94f * C4, Wave::Triangle, 1, 0.28f}}},
    // Any button: a short high tick.
    {"tap",
     kUiDb,
     {{0, 0.035f, 2100, 1900, Wave::Sine, 1, 0.010f},
      {0, 0.02f, 4200, 3800, Wave::Sine, 0.15f, 0.006f}}},
}};

/// Semitones above the first chime for the 1st, 2nd, ... right answer in a
/// row: up the major scale, then it stays at the top.
constexpr std::array<int, 5> kStreakSteps{0, 2, 4, 5, 7};

float Semitones(float hz, int steps) {
    return hz * std::exp2(static_cast<float>(steps) / 12);
}

/// The right-answer chime `steps` semitones above the first: a note and the
/// major third above it, each with a faint octave.
std::vector<ToneNote> RightChime(int steps) {
    const float low = Semitones(C6, steps), high = Semitones(C6, steps + 4);
    return {{0, 0.25f, low, low, Wave::Sine, 1, 0.12f},
            {0, 0.12f, 2 * low, 2 * low, Wave::Sine, 0.2f, 0.05f},
            {0.08f, 0.40f, high, high, Wave::Sine, 1, 0.15f},
            {0.08f, 0.20f, 2 * high, 2 * high, Wave::Sine, 0.2f, 0.06f}};
}

float Midi(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12);
}

constexpr float kBeat = 60.0f / 96;  // 96 beats a minute
constexpr int kBars = 8;

/// The music: eight bars of four beats in C major, over I vi IV V I vi ii V:
/// a soft bass on the first and third beats, the chord picked out in
/// eighths, and a slow bell tune on top. Every note decays, so nothing holds
/// a drone, and the last bar leads back into the first.
std::vector<ToneNote> MusicNotes() {
    struct Bar {
        int bass;                  ///< MIDI note, on beats 1 and 3
        std::array<int, 4> chord;  ///< picked in the order 0 1 2 3 2 1 0 1
        std::array<int, 3> tune;   ///< on beats 1 (two beats long), 3 and 4
    };
    constexpr std::array<Bar, kBars> kBarsOfTune{{
        {60, {60, 64, 67, 72}, {76, 79, 76}},
        {57, {57, 60, 64, 69}, {72, 74, 76}},
        {53, {57, 60, 65, 69}, {77, 76, 74}},
        {55, {59, 62, 67, 71}, {74, 71, 67}},
        {60, {60, 64, 67, 72}, {76, 79, 84}},
        {57, {57, 60, 64, 69}, {81, 79, 76}},
        {62, {57, 62, 65, 69}, {77, 76, 74}},
        {55, {59, 62, 67, 71}, {71, 74, 79}},
    }};
    constexpr std::array<std::size_t, 8> kPick{0, 1, 2, 3, 2, 1, 0, 1};
    constexpr std::array<float, 3> kTuneAt{0, 2, 3}, kTuneBeats{2, 1, 1};
    std::vector<ToneNote> notes;
    for (std::size_t b = 0; b < kBarsOfTune.size(); ++b) {
        const Bar& bar = kBarsOfTune[b];
        const float start = static_cast<float>(b) * 4 * kBeat;
        const float bass = Midi(bar.bass);
        for (float beat : {0.0f, 2.0f}) {
            notes.push_back({start + beat * kBeat, 1.2f, bass, bass, Wave::Sine, 1, 0.35f});
            notes.push_back(
                {start + beat * kBeat, 0.6f, 2 * bass, 2 * bass, Wave::Sine, 0.25f, 0.15f});
        }
        for (std::size_t e = 0; e < kPick.size(); ++e) {
            const float hz = Midi(bar.chord[kPick[e]]);
            notes.push_back({start + static_cast<float>(e) * kBeat / 2, 0.5f, hz, hz,
                             Wave::Triangle, 0.35f, 0.14f});
        }
        for (std::size_t n = 0; n < bar.tune.size(); ++n) {
            const float hz = Midi(bar.tune[n]);
            const float length = std::min(1.4f, kTuneBeats[n] * kBeat + 0.3f);
            notes.push_back({start + kTuneAt[n] * kBeat, length, hz, hz, Wave::Sine, 0.45f, 0.4f});
        }
    }
    return notes;
}

constexpr double kCoinSpacing = 1.0 / 4;
constexpr int kMaxCoinsWaiting = 3;
constexpr double kWheelSpacing = 0.05;
constexpr const char* kMusicName = "music";
constexpr const char* kMusicKey = "Music";

double gLastCoin = -1e9;
double gLastWheel = -1e9;
int gCoinsWaiting = 0;

double Now() {
    const engine::World* world = engine::World::Current();
    return world ? world->time().time : 0.0;
}

/// Whether `spacing` seconds have passed since `last` at game time `now`;
/// if so, `now` becomes the last time. A new world starts its clock again,
/// so a time from the future is stale.
bool TakeTurn(double& last, double now, double spacing) {
    if (last > now) last = -1e9;
    if (now - last < spacing) return false;
    last = now;
    return true;
}

/// The bank's names in its order: the twelve, the right chime's higher
/// variants (named "right" too), the music.
std::vector<std::string> BankNames() {
    std::vector<std::string> names;
    names.reserve(kRecipes.size() + kStreakSteps.size());
    for (const SoundRecipe& r : kRecipes) names.emplace_back(r.name);
    for (std::size_t i = 1; i < kStreakSteps.size(); ++i) names.emplace_back("right");
    names.emplace_back(kMusicName);
    return names;
}

}  // namespace

std::vector<std::string_view> GameSounds::Names() {
    std::vector<std::string_view> names;
    names.reserve(kRecipes.size());
    for (const SoundRecipe& r : kRecipes) names.emplace_back(r.name);
    return names;
}

std::vector<engine::SoundClip> GameSounds::Make() {
    std::vector<engine::SoundClip> clips;
    clips.reserve(BankNames().size());
    // The table leaves the right chime's notes to RightChime.
    const std::vector<ToneNote> chime = RightChime(kStreakSteps[0]);
    for (const SoundRecipe& r : kRecipes) {
        const std::span<const ToneNote> notes =
            r.notes.size() ? std::span<const ToneNote>(r.notes.begin(), r.notes.size()) : chime;
        clips.push_back(engine::Synthesize(r.name, notes, r.loudnessDb));
    }
    for (std::size_t i = 1; i < kStreakSteps.size(); ++i)
        clips.push_back(engine::Synthesize("right", RightChime(kStreakSteps[i]), kAnswerDb));
    clips.push_back(engine::SynthesizeLoop(kMusicName, MusicNotes(),
                                           static_cast<float>(kBars) * 4 * kBeat, kMusicDb));
    return clips;
}

int GameSounds::RightVariants() {
    return static_cast<int>(kStreakSteps.size());
}

void GameSounds::Install() {
    const auto& bank = engine::Audio::Clips();
    if (bank.empty() || bank.front().samples.empty()) engine::Audio::SetClips(Make());
}

void GameSounds::InstallNames() {
    if (!engine::Audio::Clips().empty()) return;
    std::vector<engine::SoundClip> names;
    for (std::string& name : BankNames()) names.push_back({std::move(name), {}});
    engine::Audio::SetClips(std::move(names));
}

bool GameSounds::SoundsOn() {
    return GlobalVariables::GameData && GlobalVariables::GameData->Settings.Sounds;
}

bool GameSounds::MusicOn() {
    return engine::Preferences::GetInt(kMusicKey, 1) != 0;
}

void GameSounds::SetMusicOn(bool on) {
    // The switch shows its side by setting it again each time the panel
    // opens: only a change is written.
    if (on != MusicOn()) engine::Preferences::SetInt(kMusicKey, on ? 1 : 0);
}

void GameSounds::Play(std::string_view name, int variant) {
    if (!SoundsOn()) return;
    const double now = Now();
    if (name == "coin" && !TakeTurn(gLastCoin, now, kCoinSpacing)) {
        if (gCoinsWaiting < kMaxCoinsWaiting) ++gCoinsWaiting;
        return;
    }
    if (name == "wheel" && !TakeTurn(gLastWheel, now, kWheelSpacing)) return;
    engine::Audio::Play(name, 1, variant);
}

void GameSounds::Update(double time) {
    if (gCoinsWaiting == 0) return;
    if (!SoundsOn()) {
        gCoinsWaiting = 0;
        return;
    }
    if (!TakeTurn(gLastCoin, time, kCoinSpacing)) return;
    --gCoinsWaiting;
    engine::Audio::Play("coin");
}

void GameSounds::StopAll() {
    gCoinsWaiting = 0;
    engine::Audio::StopAll();
}

void GameSounds::SetMusicPlaying(bool playing) {
    if (playing)
        engine::Audio::PlayMusic(kMusicName);
    else
        engine::Audio::StopMusic();
}
