#pragma once

namespace app {

/// Runs the headless world for `seconds` of game time at 60 frames a second,
/// walking the state machine through the road of a level and printing every
/// state it enters. Returns the process exit code.
int RunHeadlessDemo(double seconds);

}  // namespace app
