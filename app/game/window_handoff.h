#pragma once

namespace app {

/// The game's window lives in a program of its own beside this one, so that
/// a headless game never loads the window libraries (SDL and everything it
/// pulls in: display, audio and image libraries). Replaces this process with
/// that program, passing the same arguments; returns only when it cannot
/// (no such program beside this one, or it cannot run), after saying why on
/// stderr.
void HandOverToWindow(char** argv);

}  // namespace app
