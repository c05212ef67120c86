#pragma once
#include <memory>
#include <optional>

#include "app/game/scripted_player.h"
#include "app/picture/picture.h"
#include "app/scenario/scenario_runner.h"
#include "content/game_content.h"
#include "engine/audio/recording_audio.h"
#include "engine/loop/world.h"
#include "engine/platform/recording_haptics.h"
#include "game/game_flow/game_state_manager.h"
#include "scenes/game_scene.h"

namespace app {

/// One game played without a window: a world with both scenes, the scripted
/// player at its pointer, 60 frames a second of fixed game time. The game
/// keeps its state in static members, so one lives in a process at a time.
class HeadlessGame {
  public:
    /// `accuracy`: the scripted player's chance of a right answer, in [0, 1].
    /// Frames take no wall-clock time (see RunHeadless for a game that keeps
    /// to the clock while it boots).
    /// `screen`: the screen the game lays itself out for (default: the
    /// world's own).
    HeadlessGame(std::shared_ptr<const content::GameContent> content,
                 scenes::GameSceneOptions options, scenes::BootSceneOptions bootOptions,
                 float accuracy, std::optional<engine::Screen> screen = std::nullopt);
    /// Sends the application quit, so the game saves and flushes as on a phone.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Plays one frame. Returns the game's state when this frame entered a
    /// new one (the first state seen counts as new).
    std::optional<GameStates> Step();

    engine::World& world() { return world_; }
    ScriptedPlayer& player() { return player_; }
    int frames() const { return frames_; }

  private:
    // Sounds and haptics are recorded, not played; before the world, so they
    // outlive its teardown.
    engine::RecordingAudio audio_;
    engine::RecordingHaptics haptics_;
    engine::World world_;
    ScriptedPlayer player_;
    std::optional<GameStates> last_;
    int frames_ = 0;
};

/// How a headless run plays and when it ends.
struct HeadlessRun {
    /// The scripted player's chance of answering a card right, in [0, 1].
    float accuracy = 0.75f;
    double seconds = 40;  ///< game time
    /// Stop once this many levels have ended (won or lost); 0: no limit. Every
    /// hundredth end, and the last, prints a "soak:" line with the resident
    /// memory.
    int levels = 0;
    /// Stop after this many frames; 0: no limit. After the first frame the
    /// line "first frame" is printed (start-up measurements wait for it).
    int frames = 0;
    /// At the end, print one "frame timing:" line to standard error: the wall
    /// time of the frames in which the game only played on, beside that of the
    /// frames in which it changed state (level set-up, the save, the screens).
    bool frameTiming = false;
    /// Save a picture of frame `screenshotAfter` as this PNG file (through
    /// `pictures`) and stop there. Empty: no picture.
    std::string screenshot;
    int screenshotAfter = 120;
    picture::PictureSource pictures;
    /// The screen the game lays itself out for (a --window-size); default:
    /// the world's own.
    std::optional<engine::Screen> screen;
};

/// Plays the game without a window at 60 frames a second until a limit is
/// reached: a scripted player taps and swipes, and every state entered is
/// printed with the money, the level and, at a level's end, the result.
/// Returns the process exit code.
int RunHeadless(std::shared_ptr<const content::GameContent> content,
                scenes::GameSceneOptions options, const HeadlessRun& limits,
                scenes::BootSceneOptions bootOptions = {});

/// Plays a scenario script without a window at 60 frames a second and prints
/// its outcome. Returns the process exit code: 0 when every check passed.
int RunScenarioHeadless(std::shared_ptr<const content::GameContent> content,
                        scenes::GameSceneOptions options, scenes::BootSceneOptions bootOptions,
                        scenario::ScenarioRunner& runner,
                        std::optional<engine::Screen> screen = std::nullopt);

}  // namespace app
