#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"

/// The game's sounds, by the names scripts check: "pickup", "putback",
/// "swipe-yes", "swipe-no", "right", "wrong", "coin", "roulette", "wheel",
/// "won", "lost", "tap". All are synthesised from the table in the source
/// file when the game starts; no sound file is read.
class GameSounds {
  public:
    /// The twelve names, in the table's order.
    static std::vector<std::string_view> Names();
    /// The twelve clips, made fresh from the table.
    static std::vector<engine::SoundClip> Make();
    /// Fills the engine's sound bank with Make() unless it holds the clips
    /// already (the window may have filled it before the scene exists). A
    /// front end with a sound device calls it before the device opens.
    static void Install();
    /// The bank's names without their samples, unless it holds clips
    /// already: what a game that sounds nowhere (headless, where a recorder
    /// only notes the names) needs, without synthesising a second of sound
    /// at every start. Install() later still fills in the samples.
    static void InstallNames();

    /// Plays `name` while the player's `Sounds` setting is on (read on every
    /// call; nothing plays without loaded game data). Clips that come in
    /// bursts keep a spacing: a "coin" that comes too soon waits its turn
    /// (at most 8 a second, a few waiting at most), a "wheel" tick that comes
    /// too soon is dropped.
    static void Play(std::string_view name);

    /// Once a frame (the sound controller): starts the coins that waited for
    /// their turn.
    static void Update(double time);
    /// Cuts off every voice and forgets the coins still waiting.
    static void StopAll();

    static bool SoundsOn();
};
