#pragma once
#include <memory>

#include "app/scenario/scenario_runner.h"
#include "content/game_content.h"
#include "scenes/game_scene.h"

namespace app {

/// Plays the game without a window for `seconds` of game time at 60 frames a
/// second: a scripted player taps and swipes, and every state entered is
/// printed with the money, the level and, at a level's end, the result.
/// Returns the process exit code.
int RunHeadless(std::shared_ptr<const content::GameContent> content,
                scenes::GameSceneOptions options, double seconds);

/// Plays a scenario script without a window at 60 frames a second and prints
/// its outcome. Returns the process exit code: 0 when every check passed.
int RunScenarioHeadless(std::shared_ptr<const content::GameContent> content,
                        scenes::GameSceneOptions options, scenario::ScenarioRunner& runner);

}  // namespace app
