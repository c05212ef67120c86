#include "game/quiz/game_sounds.h"

#include <array>
#include <initializer_list>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/loop/world.h"
#include "game/persistence/global_variables.h"

namespace {

using engine::ToneNote;
using engine::Wave;

struct SoundRecipe {
    const char* name;
    float peak;  ///< loudness of the finished clip; the answers and level ends lead
    std::initializer_list<ToneNote> notes;
};

// Note pitches of the tunes, in Hz.
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, C5 = 523.25f, E5 = 659.25f, G5 = 783.99f,
                C6 = 1046.50f, E6 = 1318.51f, B6 = 1975.53f, E7 = 2637.02f;

// {at, length, from Hz, to Hz, wave, gain, decay}
const std::array<SoundRecipe, 12> kRecipes{{
    // A card lifts: a quick soft upward blip.
    {"pickup",
     0.30f,
     {{0, 0.07f, 480, 720, Wave::Sine, 1, 0.04f}, {0, 0.05f, 960, 1440, Wave::Sine, 0.2f, 0.02f}}},
    // It settles back: the same blip falling.
    {"putback",
     0.28f,
     {{0, 0.09f, 700, 430, Wave::Sine, 1, 0.05f}, {0, 0.06f, 1400, 860, Wave::Sine, 0.15f, 0.02f}}},
    // Whooshes: band-passed noise sweeping up for yes, down for no.
    {"swipe-yes",
     0.32f,
     {{0, 0.22f, 700, 2800, Wave::Noise, 1, 0.10f},
      {0.03f, 0.12f, 660, 990, Wave::Sine, 0.12f, 0.06f}}},
    {"swipe-no",
     0.32f,
     {{0, 0.22f, 2800, 650, Wave::Noise, 1, 0.10f},
      {0.03f, 0.12f, 660, 440, Wave::Sine, 0.12f, 0.06f}}},
    // A bright rising major third chime.
    {"right",
     0.45f,
     {{0, 0.25f, C6, C6, Wave::Sine, 1, 0.12f},
      {0, 0.12f, 2 * C6, 2 * C6, Wave::Sine, 0.2f, 0.05f},
      {0.08f, 0.40f, E6, E6, Wave::Sine, 1, 0.15f},
      {0.08f, 0.20f, 2 * E6, 2 * E6, Wave::Sine, 0.2f, 0.06f}}},
    // A low falling two-note buzz.
    {"wrong",
     0.45f,
     {{0, 0.18f, 220, 216, Wave::Triangle, 1, 0.10f},
      {0, 0.16f, 110, 108, Wave::Square, 0.25f, 0.08f},
      {0.14f, 0.32f, 185, 170, Wave::Triangle, 1, 0.14f},
      {0.14f, 0.28f, 92, 85, Wave::Square, 0.25f, 0.10f}}},
    // The classic two-step coin ding, short enough to repeat eight a second.
    {"coin",
     0.22f,
     {{0, 0.05f, B6, B6, Wave::Sine, 1, 0.02f}, {0.035f, 0.08f, E7, E7, Wave::Sine, 1, 0.025f}}},
    // One tick of the opponent roulette: a short wooden click.
    {"roulette",
     0.28f,
     {{0, 0.035f, 1250, 1100, Wave::Sine, 1, 0.008f},
      {0, 0.02f, 3200, 3200, Wave::Noise, 0.6f, 0.004f}}},
    // One tick of the category wheel: a lower, drier ratchet.
    {"wheel",
     0.26f,
     {{0, 0.035f, 620, 520, Wave::Triangle, 1, 0.009f},
      {0, 0.025f, 1800, 1800, Wave::Noise, 0.7f, 0.005f}}},
    // Won: a rising major arpeggio that rings out.
    {"won",
     0.50f,
     {{0, 0.14f, C5, C5, Wave::Triangle, 1, 0.08f},
      {0.10f, 0.14f, E5, E5, Wave::Triangle, 1, 0.08f},
      {0.20f, 0.14f, G5, G5, Wave::Triangle, 1, 0.08f},
      {0.30f, 0.60f, C6, C6, Wave::Triangle, 1, 0.22f},
      {0.30f, 0.45f, 2 * C6, 2 * C6, Wave::Sine, 0.2f, 0.12f}}},
    // Lost: a slow falling minor line, the last note sagging.
    {"lost",
     0.45f,
     {{0, 0.22f, G4, G4, Wave::Triangle, 1, 0.12f},
      {0.18f, 0.22f, Eb4, Eb4, Wave::Triangle, 1, 0.12f},
      {0.36f, 0.65f, C4, 0.94f * C4, Wave::Triangle, 1, 0.28f}}},
    // Any button: a small soft click.
    {"tap",
     0.25f,
     {{0, 0.04f, 1400, 1100, Wave::Sine, 1, 0.012f},
      {0, 0.04f, 700, 650, Wave::Sine, 0.3f, 0.015f}}},
}};

constexpr double kCoinSpacing = 1.0 / 8;
constexpr int kMaxCoinsWaiting = 8;
constexpr double kWheelSpacing = 0.05;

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

}  // namespace

std::vector<std::string_view> GameSounds::Names() {
    std::vector<std::string_view> names;
    for (const SoundRecipe& r : kRecipes) names.emplace_back(r.name);
    return names;
}

std::vector<engine::SoundClip> GameSounds::Make() {
    std::vector<engine::SoundClip> clips;
    clips.reserve(kRecipes.size());
    for (const SoundRecipe& r : kRecipes)
        clips.push_back(engine::Synthesize(r.name, {r.notes.begin(), r.notes.size()}, r.peak));
    return clips;
}

void GameSounds::Install() {
    const auto& bank = engine::Audio::Clips();
    if (bank.empty() || bank.front().samples.empty()) engine::Audio::SetClips(Make());
}

void GameSounds::InstallNames() {
    if (!engine::Audio::Clips().empty()) return;
    std::vector<engine::SoundClip> names;
    names.reserve(kRecipes.size());
    for (const SoundRecipe& r : kRecipes) names.push_back({std::string(r.name), {}});
    engine::Audio::SetClips(std::move(names));
}

bool GameSounds::SoundsOn() {
    return GlobalVariables::GameData && GlobalVariables::GameData->Settings.Sounds;
}

void GameSounds::Play(std::string_view name) {
    if (!SoundsOn()) return;
    const double now = Now();
    if (name == "coin" && !TakeTurn(gLastCoin, now, kCoinSpacing)) {
        if (gCoinsWaiting < kMaxCoinsWaiting) ++gCoinsWaiting;
        return;
    }
    if (name == "wheel" && !TakeTurn(gLastWheel, now, kWheelSpacing)) return;
    engine::Audio::Play(name);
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
