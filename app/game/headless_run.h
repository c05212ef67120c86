#pragma once
#include <memory>

#include "app/scenario/scenario_runner.h"
#include "content/game_content.h"
#include "scenes/game_scene.h"

namespace app {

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
                        scenario::ScenarioRunner& runner);

}  // namespace app
