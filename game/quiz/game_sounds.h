#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"

/// The game's sounds, by the names scripts check: "pickup", "putback",
/// "swipe-yes", "swipe-no", "right", "wrong", "coin", "roulette", "wheel",
/// "won", "lost", "tap"; and "music", a loop that plays under every screen.
/// All are synthesised from the tables in the source file when the game
/// starts; no sound file is read. Levelled by how loud they sound: the
/// answers and the level's end at -18 dB, the interface at -24, the coins
/// softer still, the music quietest.
class GameSounds {
  public:
    /// The twelve names of the sounds events play, in the table's order.
    static std::vector<std::string_view> Names();
    /// The bank made fresh from the tables: the twelve clips in Names()'s
    /// order, then the right chime's higher variants (also named "right"),
    /// then "music".
    static std::vector<engine::SoundClip> Make();
    /// How many "right" clips the bank holds: variant k is the chime of the
    /// (k+1)-th right answer in a row, each higher than the one before.
    static int RightVariants();
    /// Fills the engine's sound bank with Make() unless it holds the clips
    /// already (the window may have filled it before the scene exists). A
    /// front end with a sound device calls it before the device opens.
    static void Install();
    /// The bank's names without their samples, unless it holds clips
    /// already: what a game that sounds nowhere (headless, where a recorder
    /// only notes the names) needs, without synthesising a second of sound
    /// at every start. Install() later still fills in the samples.
    static void InstallNames();

    /// Plays `name` (its `variant`-th clip, see engine::Audio::Play) while
    /// the player's `Sounds` setting is on (read on every call; nothing plays
    /// without loaded game data). Clips that come in bursts keep a spacing:
    /// a "coin" that comes too soon waits its turn (at most 4 a second, 3
    /// waiting at most), a "wheel" tick that comes too soon is dropped.
    static void Play(std::string_view name, int variant = 0);

    /// Once a frame (the sound controller): starts the coins that waited for
    /// their turn.
    static void Update(double time);
    /// Cuts off every voice and forgets the coins still waiting; the music
    /// plays on.
    static void StopAll();

    static bool SoundsOn();
    /// The player's MUSIC switch. The save file's settings have no room for
    /// it (their member list is fixed), so it is kept in the preference store
    /// under "Music", 1 or 0; on until the player turns it off.
    static bool MusicOn();
    static void SetMusicOn(bool on);
    /// Starts (resumes) or fades out the music loop.
    static void SetMusicPlaying(bool playing);
};
