#pragma once
#include <functional>
#include <string>

#include "app/frontend/pointer_feed.h"
#include "engine/input/input.h"

namespace engine {
class World;
}

namespace app_window {

/// Where Debian's font packages put the fonts we use (fonts-dejavu-core,
/// fonts-noto-color-emoji).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultEmojiFontPath =
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

/// How RunWindow opens its window and where it finds fonts and pictures.
/// Every field has a default that works on a Debian desktop with the
/// project's packages installed.
struct WindowOptions {
    std::string title = "Swipe Quiz Duel";
    /// Window height in window points.
    int windowHeight = 800;
    /// Window width in window points; 0 follows the world's screen aspect at
    /// `windowHeight`. The window stays resizable either way.
    int windowWidth = 0;
    bool vsync = true;

    /// Longest frame time handed to World::Step, in seconds: a stall (a
    /// dragged window, a debugger) must not fling the game forward.
    float maxFrameTime = 0.1f;
    /// Step by this fixed time instead of the clock when above 0 (screenshots
    /// and recordings that must not depend on the machine).
    float fixedFrameTime = 0;
    /// Stop after this many frames; 0 runs until the window closes.
    int maxFrames = 0;

    /// Send application pause when the window loses the focus (and always
    /// when it is minimised or sent to the background).
    bool pauseOnFocusLoss = true;

    /// Folder that file texture names are relative to, and whose pictures/
    /// holds the emoji pictures' files; empty means "content" in the working
    /// directory. Names are tried there first, then as given.
    std::string contentRoot;
    /// Font for text labels; empty: kDefaultFontPath.
    std::string fontPath;
    /// Colour emoji font for "emoji:" textures that have no picture file
    /// under `contentRoot` (picture_files.h); empty: kDefaultEmojiFontPath.
    std::string emojiFontPath;

    /// Saves the frame as a picture after `screenshotAfterFrames` frames
    /// (PNG when the path ends in ".png", BMP otherwise). Empty: never.
    std::string screenshotPath;
    int screenshotAfterFrames = 1;
    /// Close the window once the screenshot is saved.
    bool quitAfterScreenshot = true;

    /// The pointer feed the window's pointer and finger events go into;
    /// null: one of the window's own. Another input source that shares it
    /// (a scenario script) puts its touches there in beforeFrame.
    frontend::PointerFeed* pointerFeed = nullptr;
    /// Runs before every step, before the feed is applied: another input
    /// source (a script, a scripted player) adds to the frame's input here.
    std::function<void(engine::World&)> beforeFrame;
    /// Runs before every step once all of the frame's input is in (a
    /// recording reads it here).
    std::function<void(engine::World&)> frameInput;
    /// Asked after every frame: true closes the window (a finished script).
    std::function<bool()> closeRequested;

    // Told of input that reaches the game other than through the frame's
    // engine input (a recording writes it down): text typed into the focused
    // field, an editing key (Backspace, Enter, Escape) the field took, and
    // the application pausing (true) or resuming (false).
    std::function<void(engine::World&, const std::string&)> onTextTyped;
    std::function<void(engine::World&, engine::Key)> onFieldKey;
    std::function<void(engine::World&, bool)> onPause;
};

}  // namespace app_window
